/*
 * Turns a chosen name into the bitmap name to write, asking before a replacement only where the
 * added extension changed the name.
 */
#include "analysis/ImageFiles.h"

#include "platform/forms/Dialogs.h"
#include "platform/rtl/FileSys.h"

String BitmapFileName(const String& chosen)
{
    const String fileName = SameText(ExtractFileExt(chosen), ".bmp") ? chosen : chosen + ".bmp";
    if (fileName != chosen && FileExists(fileName) &&
        MessageDlg(ShownName(fileName) + " already exists.\nDo you want to replace it?", mtConfirmation, {mbYes, mbNo}, 0) !=
            mrYes)
        return String();
    return fileName;
}
