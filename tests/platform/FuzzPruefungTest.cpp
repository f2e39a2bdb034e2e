/*
 * Runs a table of refusal reasons through the check and compares each verdict with the expected
 * one.
 */
#include "tests/fuzz/FuzzPruefung.h"

#include <gtest/gtest.h>

// The fuzz driver takes a refusal only with a German reason of its own.
TEST(FuzzPruefung, ARefusalNeedsAGermanReasonNotTheXmlReadersEnglishText)
{
    const struct
    {
        const char *grund;
        // The XML reader's own message: a reason that merely repeats it behind "Zeile 4: " is
        // rejected, even though the text is German.
        const char *xml;
        bool deutsch;
    } faelle[] = {
        {"Die Datei endet vorzeitig; sie ist nicht vollständig.", "Premature end of document.", true},
        {"Der Abschnitt \"Kopf\" ist unvollständig.", "", true},
        {"", "", false},
        {"  ", "", false},
        {"Encountered incorrectly encoded content. (Zeile 3)", "", false},
        {"Opening and ending tag mismatch.", "", false},
        {"Expected '>', but got '<'.", "", false},
        {"Zeile 4: Der Text passt nicht", "Der Text passt nicht", false},
        {"std::bad_alloc", "", false},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.grund);
        // An empty result means the reason was accepted, so isEmpty() must equal deutsch.
        EXPECT_EQ(FuzzPruefung::keinDeutscherGrund(QString::fromUtf8(f.grund), QString::fromUtf8(f.xml)).isEmpty(),
                  f.deutsch);
    }
}
