#pragma once
#include "KD.Operacions.Vendes.Esborrar.h"
#include "Z72.Finestres.TractamentEspecial.h"

class QLabel;
class tZ72Edit;

// The deletion of the last documents of a kind: the invoice series and the first number (and,
// for sales delivery notes, the last one). Options in: "TipusDocument" and "EstatCompraVenda"
// (ordinals). Accepted, the documents from the first number on are deleted, highest first, in
// series "A" (or the one typed, for invoices) and then in series "_" for every kind but invoices.
class TKDVECL9 : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDVECL9(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel *LSerie = nullptr, *LNum = nullptr, *LNumAlbF = nullptr;
    tZ72Edit *SerieFac = nullptr, *Numero = nullptr, *NumAlbF = nullptr;
    QString fCanal;
    tTipusDocument fTipusDocument = eFactura;
    tEstatCompraVenda fEstatCompraVenda = eVenda;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void BotoINTClick();

    // Deletes the documents of a channel and series from parPrimer on (to parDarrer unless
    // negative; invoices to the series' last) on the main thread's company, and tells the user
    // where and why the run stopped when it did.
    static kdvecl::tKDResultatEsborrat EsborraDocuments(const QString& parCanal, const QString& parSerie,
                                                        int parPrimer, int parDarrer);
    // The message of a run that stopped (empty when it did not).
    static QString TextAturada(const kdvecl::tKDResultatEsborrat& parResultat);

protected:
    void FormCreate() override;
};
