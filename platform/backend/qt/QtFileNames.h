#pragma once
// Files named to the toolkit, which names files by UTF-8 text only: a name the program keeps by its
// bytes (a Latin-1 byte in a folder's name, from an old archive) reaches its file all the same.
#include <QString>

#include "platform/rtl/UString.h"

namespace qtbackend {

// A file the toolkit opens by a name. A name that is UTF-8 is given as it is; another is opened
// here by its bytes and given as the name of that open file, /proc/self/fd/N, while this lives.
class THeldFile {
public:
    // `flags` as open(2) takes them (O_RDONLY, O_RDWR ...), for a name that is no UTF-8.
    THeldFile(const String& name, int flags);
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

    // The toolkit's name of the file.
    const QString& Path() const { return FPath; }

private:
    int FHandle = -1;
    QString FPath;
};

}  // namespace qtbackend
