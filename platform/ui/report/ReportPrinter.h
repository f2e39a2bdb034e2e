#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;
class TReport;

// Printing a report's recorded pages on a printer.
namespace ReportPrinter {

// Paints every page (generating the report first when needed) on the
// printer, one sheet per page, honouring the printer's page range. False
// when the printer cannot be started.
bool print(TReport &report, QPrinter &printer);

// Asks for printer and pages with the platform's print dialog, then prints.
// False when the user cancels or printing fails.
bool printWithDialog(TReport &report, QWidget *parent);

// The dialog step of printWithDialog: true when the user confirmed. Tests
// replace it; an empty function restores the platform's dialog. Returns
// the previous one.
using DialogHandler = std::function<bool(QPrinter &printer, QWidget *parent, int pageCount)>;
DialogHandler setDialogHandler(DialogHandler handler);

} // namespace ReportPrinter
