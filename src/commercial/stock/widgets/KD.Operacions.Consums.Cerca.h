#pragma once
#include "KD.Consums.EntradaRapida.h"
#include "Z72.Finestres.TractamentEspecial.h"

class QTableWidget;

// The search of an account's consumption documents ("Buscar Consumos Abiertos"): their numbers
// and first lines' descriptions, the open ones only while vNomesConsumsOberts. Options in:
// "Cuenta" (the account) and "SoloAbiertos" (F3 may switch to every document). Accepted, options
// out: "Documento" (the number chosen) and "DescripcionDocumento".
class TKDFAIC2F : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDFAIC2F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QTableWidget* Reixa = nullptr;
    bool vNomesConsumsOberts = true;
    qint64 Compte() const { return fCompte; }
    // The documents listed, in the grid's order.
    const QList<tKDConsumLlistat>& Consums() const { return fConsums; }

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void BotoF3Click();
    void BotoINTClick();
    void BotoESCClick();
    // Reads the list again.
    void Llegeix();

protected:
    void FormCreate() override;

private:
    qint64 fCompte = 0;
    bool fPotCommutar = false;
    QList<tKDConsumLlistat> fConsums;
};

// Opens the search for the account; true with the number and description chosen.
bool BuscaConsumObert(qint64 parCompte, bool parSoloAbiertos, QString& parDocument, QString& parDescripcio);
