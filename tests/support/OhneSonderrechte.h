#pragma once

#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread (and the threads it starts) acts as an
// ordinary user, so that permission bits stop a write as they would for the
// treasurer; root passes them otherwise. Only this thread changes: the system
// call itself, not the C library's wrapper that changes every thread. The
// saved ID stays root's, so that the destructor can change back. Does nothing
// in a process that is not root.
class OhneSonderrechte
{
public:
    static constexpr uid_t kNiemand = 65534;

    OhneSonderrechte()
    {
        m_gewechselt = ::geteuid() == 0 && ::syscall(SYS_setresgid, kNiemand, kNiemand, 0) == 0
                       && ::syscall(SYS_setresuid, kNiemand, kNiemand, 0) == 0;
    }
    ~OhneSonderrechte()
    {
        if (m_gewechselt) {
            ::syscall(SYS_setresuid, 0, 0, 0);
            ::syscall(SYS_setresgid, 0, 0, 0);
        }
    }
    OhneSonderrechte(const OhneSonderrechte &) = delete;
    OhneSonderrechte &operator=(const OhneSonderrechte &) = delete;

    // False when a root process could not give up its rights.
    bool bereit() const { return m_gewechselt || ::geteuid() != 0; }

private:
    bool m_gewechselt = false;
};
