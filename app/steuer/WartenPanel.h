#pragma once

class QFrame;
class QWidget;

// The hidden panel "Bitte warten Sie ......" that declaration windows show
// while the client library works.
QFrame *neuesWartenPanel(QWidget *parent);
