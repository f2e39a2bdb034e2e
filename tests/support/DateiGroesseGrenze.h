#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, files of this process may grow to a size only, as on a disk
// that is full beyond it; a write past it fails instead of ending the process.
class DateiGroesseGrenze
{
public:
    explicit DateiGroesseGrenze(rlim_t pBytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_alt);
        rlimit neu = m_alt;
        neu.rlim_cur = pBytes;
        m_gesetzt = setrlimit(RLIMIT_FSIZE, &neu) == 0;
    }
    ~DateiGroesseGrenze()
    {
        setrlimit(RLIMIT_FSIZE, &m_alt);
        std::signal(SIGXFSZ, m_signal);
    }
    DateiGroesseGrenze(const DateiGroesseGrenze &) = delete;
    DateiGroesseGrenze &operator=(const DateiGroesseGrenze &) = delete;

    bool gesetzt() const { return m_gesetzt; }

private:
    rlimit m_alt{};
    void (*m_signal)(int) = SIG_DFL;
    bool m_gesetzt = false;
};
