/*
 * Keeps the one shared set of print requests, created empty on first use.
 */
#include "app/steuer/SteuerDruck.h"

SteuerDruck::TAnfragen &SteuerDruck::anfragen()
{
    static TAnfragen a;
    return a;
}
