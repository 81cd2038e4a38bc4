#pragma once
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QString>
#include <functional>

class QObject;
class tZ72DadesDeThread;

// Text ids of the support operations.
inline constexpr int TextCaptionSuport = 23250;
inline constexpr int TextTitolSuport = 23251;
inline constexpr int TextOperacioSuport = 23252;
inline constexpr int TextCaptionDesmarcar = 23300;
inline constexpr int TextTitolDesmarcar = 23301;
inline constexpr int TextDesmarcantFactures = 23310;
inline constexpr int TextDesmarcantRebuts = 23311;
inline constexpr int TextErrorDesmarcar = 23315;
// The blue of the support dialogs.
inline constexpr int ColorSuport = 15365376;

// One run of the un-marking of accounting transfers: sales invoices (F_STATUS) and collection
// receipts (R_STATUS) already handed to accounting (0) go back to "to transfer" (1), chosen by
// series (blank: every series) and by date (invoice date, receipt due date; both ends in).
// Invoices and receipts change together in one transaction or not at all.
class tKDProcesDescomptabilitacio {
public:
    tKDProcesDescomptabilitacio(tZ72DadesDeThread& parThread, const tZ72Opcions& parOpcions);

    tZ72DadesDeThread& Thread;
    tZ72Opcions Opcions;

    // Does the work; true when committed, false when rolled back (Error says why).
    bool fRutinaCallBack(QObject* Sender);
    QString Error;
    // Rows changed by the last run.
    qint64 FacturesDesmarcades = 0;
    qint64 RebutsDesmarcats = 0;
    // Shows a text in the operation-in-progress window (text id).
    std::function<void(int parText)> OnTexte;
};

