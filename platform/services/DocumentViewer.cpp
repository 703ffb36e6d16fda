/*
 * Keeps one registered viewer by bare pointer and routes page requests to it; the file is checked
 * first, so a missing one answers false even with no viewer registered.
 */
#include "platform/services/DocumentViewer.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileSys.h"

namespace {
TDocumentViewer* RegisteredViewer = nullptr;
}

TDocumentViewer& DocumentViewer()
{
    if (!RegisteredViewer) throw EInvalidOperation("No document viewer");
    return *RegisteredViewer;
}

void RegisterDocumentViewer(TDocumentViewer* viewer) { RegisteredViewer = viewer; }

bool ShowDocumentPage(const String& file, Integer page)
{
    const String name = NativePath(file);
    return FileExists(name) && DocumentViewer().ShowDocument(ExpandFileName(name), page);
}
