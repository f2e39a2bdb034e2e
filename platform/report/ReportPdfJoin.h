#pragma once

#include <QByteArray>

#include <functional>

#include <vector>

namespace ReportPdf {

// Where a page of a joined document was painted: which of the documents and
// its place there, counted from 0.
struct TPagePlace
{
    int document = 0;
    int page = 0;
};

// Joins documents of the platform's PDF writer into one whose pages come in
// the order given. Each document keeps its own fonts and resources; the
// information dictionary and catalogue are those of the first. Empty when a
// document is not laid out as that writer lays it out or a place is missing.
QByteArray joined(const std::vector<QByteArray> &documents, const std::vector<TPagePlace> &order);

// How the documents of several painting threads become one (joined(), or a
// test's own in its place).
using TJoin = std::function<QByteArray(const std::vector<QByteArray> &, const std::vector<TPagePlace> &)>;

} // namespace ReportPdf
