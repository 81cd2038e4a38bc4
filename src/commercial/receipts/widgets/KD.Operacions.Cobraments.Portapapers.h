#pragma once
#include "KD.Operacions.Cobraments_B.h"
#include "Z72.Controls.SGrid.CopiarPegar.h"

#include <QString>

// Receipt rows copied between invoices' receipts: one line object per row, the cells as shown.
inline const QString FormatPortapapersKDREV = QStringLiteral("KD72REV Ver001");

class TDadesClipBoardKDREVLin : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ColCBMCRebut MEMBER ColCBMCRebut)
    Q_PROPERTY(QString ColCBMCDataVenciment MEMBER ColCBMCDataVenciment)
    Q_PROPERTY(QString ColCBMCRemesa MEMBER ColCBMCRemesa)
    Q_PROPERTY(QString ColCBMCIban MEMBER ColCBMCIban)
    Q_PROPERTY(QString ColCBMCBic MEMBER ColCBMCBic)
    Q_PROPERTY(QString ColCBMCImport MEMBER ColCBMCImport)
    Q_PROPERTY(QString ColCBMCcobrat MEMBER ColCBMCcobrat)
    Q_PROPERTY(QString ColCBMCDataAbonament MEMBER ColCBMCDataAbonament)
    Q_PROPERTY(QString ColCBMCDataRisc MEMBER ColCBMCDataRisc)
    Q_PROPERTY(QString ColCBMCEstat MEMBER ColCBMCEstat)
    Q_PROPERTY(QString ColCBMCImpagat MEMBER ColCBMCImpagat)
    Q_PROPERTY(QString ColCBMCComtabilitat MEMBER ColCBMCComtabilitat)
    Q_PROPERTY(QString ColCBMCPendent MEMBER ColCBMCPendent)
public:
    Q_INVOKABLE explicit TDadesClipBoardKDREVLin(QObject* parent = nullptr) : QObject(parent) {}
    QString ColCBMCRebut, ColCBMCDataVenciment, ColCBMCRemesa, ColCBMCIban, ColCBMCBic, ColCBMCImport, ColCBMCcobrat,
        ColCBMCDataAbonament, ColCBMCDataRisc, ColCBMCEstat, ColCBMCImpagat, ColCBMCComtabilitat, ColCBMCPendent;

    // The row's cells (the state never travels), and back.
    void Omple(const tKDCBMCFila& parFila);
    QStringList Celles() const;
};

class TDadesClipBoardKDREV : public tZ72DadesClipboard {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TDadesClipBoardKDREV(QObject* parent = nullptr) : tZ72DadesClipboard(parent) {}
};

void RegistraClassesPortapapersKDREV();
// The rows on the clipboard under the receipts format; empty when it holds none or the data
// cannot be read as receipt rows.
QList<QStringList> LlegeixRebutsPortapapers();
// Puts the rows on the clipboard, replacing what it held. Throws on failure.
void EscriuRebutsPortapapers(const tKDCBMCReixa& parReixa, const QList<int>& parFiles);
