#pragma once

class QFrame;
class QWidget;

// The hidden panel "Bitte warten Sie ......" that declaration windows show
// while the client library works.
QFrame *neuesWartenPanel(QWidget *parent);

class QLabel;
class QString;

// A word-wrapped label that keeps all its lines at its narrowest width
// (a window does not ask a wrapped label how high it gets).
QLabel *umbruchLabel(const QString &text, QWidget *parent, int breite = 420);
