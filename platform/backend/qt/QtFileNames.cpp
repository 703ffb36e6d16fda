#include "platform/backend/qt/QtFileNames.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/backend/qt/QtSupport.h"

namespace qtbackend {

THeldFile::THeldFile(const String& name, int flags)
{
    const std::string bytes = name.ToUtf8();
    if (!IsValidUtf8(bytes)) FHandle = ::open(bytes.c_str(), flags | O_CLOEXEC);
    // a file that cannot be opened is named as it is: the toolkit then finds no file by that name
    FPath = FHandle >= 0 ? QStringLiteral("/proc/self/fd/%1").arg(FHandle) : QS(name);
}

THeldFile::~THeldFile()
{
    if (FHandle >= 0) ::close(FHandle);
}

}  // namespace qtbackend
