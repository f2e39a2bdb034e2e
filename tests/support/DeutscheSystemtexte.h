#pragma once

#include <clocale>
#include <string>

// While it lives, the system words its errors in German (as on a German
// desktop), where the German locale is installed; otherwise the locale
// stays as it is.
class DeutscheSystemtexte
{
public:
    DeutscheSystemtexte()
    {
        if (const char *jetzt = std::setlocale(LC_MESSAGES, nullptr))
            m_alt = jetzt;
        m_gesetzt = std::setlocale(LC_MESSAGES, "de_DE.UTF-8") != nullptr;
    }
    ~DeutscheSystemtexte()
    {
        if (m_gesetzt)
            std::setlocale(LC_MESSAGES, m_alt.c_str());
    }
    DeutscheSystemtexte(const DeutscheSystemtexte &) = delete;
    DeutscheSystemtexte &operator=(const DeutscheSystemtexte &) = delete;

    bool gesetzt() const { return m_gesetzt; }

private:
    std::string m_alt;
    bool m_gesetzt = false;
};
