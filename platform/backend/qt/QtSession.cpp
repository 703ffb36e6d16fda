// The desktop session ended through the login manager on the system bus: the computer powered
// off or restarted, or the program's own session terminated (which logs the user off).  The
// login manager asks its policy whether this user may; it answers with an error when not, and
// the request is then reported as not taken.
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

#include "platform/backend/qt/QtWindowSystem.h"
#include "platform/services/SysInfo.h"

namespace qtbackend {
namespace {

const QString LoginService = QStringLiteral("org.freedesktop.login1");

class TLoginSessionManager : public TSessionManager {
public:
    bool End(TSessionEnd how) override
    {
        QDBusConnection bus = QDBusConnection::systemBus();
        if (!bus.isConnected()) return false;
        QDBusInterface manager(LoginService, QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"), bus);
        if (!manager.isValid()) return false;
        switch (how) {
        case TSessionEnd::ShutDown: return Taken(manager.call(QStringLiteral("PowerOff"), false));
        case TSessionEnd::Restart: return Taken(manager.call(QStringLiteral("Reboot"), false));
        case TSessionEnd::LogOff: break;
        }
        const QDBusReply<QDBusObjectPath> session =
            manager.call(QStringLiteral("GetSessionByPID"), static_cast<uint>(getpid()));
        if (!session.isValid()) return false;
        QDBusInterface own(LoginService, session.value().path(), QStringLiteral("org.freedesktop.login1.Session"), bus);
        return own.isValid() && Taken(own.call(QStringLiteral("Terminate")));
    }

private:
    static bool Taken(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }
};

}  // namespace

void RegisterQtSessionManager()
{
    static TLoginSessionManager manager;
    RegisterSessionManager(&manager);
}

}  // namespace qtbackend
