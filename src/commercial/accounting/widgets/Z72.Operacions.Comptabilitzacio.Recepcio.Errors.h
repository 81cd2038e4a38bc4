#pragma once
// The list of the entries a reception refused ("Z72CNCN01"): the rows of the error table, handed
// over by the option "TaulaERRORS", in the local table "TEMPORAL"; the report function
// "TXTERROR" gives the text of an error code in the report's language.
#include "Z72.LlistesDef.h"
#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"

#include <memory>

class LocalConnection;

class tZ72ComptabilitzacioRecepcioErrorsF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72ComptabilitzacioRecepcioErrorsF(QObject* aOwner = nullptr);
    ~tZ72ComptabilitzacioRecepcioErrorsF() override;
    QString NomClasse() const override { return QStringLiteral("tZ72ComptabilitzacioRecepcioErrorsF"); }
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

// The options of a run of the list for these rows (they must outlive the run).
tZ72Opcions OpcionsErrorsRecepcio(const QVector<tZ72FilaErrorCNT>* parErrors);
