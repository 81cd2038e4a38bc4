/*
 * Numbers a new party by attempts, where each try writes its number into the code editor and
 * clears the last error, and keeps the country's name beside its code on saving.
 */
#include "KD.Tercers.Fitxer.h"

#include "KD.Mestres.Venedors.h"
#include "Z72.Controls.Edit.h"

namespace kdtercers {

bool AltaNumerada(dal::Connection& parConnexio, const tKDNumeracioTercer& parNumeracio, tZ72Edit* parCodi,
                  const std::function<bool()>& parAlta, QString& parCampError, tZ72BDError& parTipusError)
{
    const int numero = CreaTercerNumerat(parConnexio, parNumeracio, [&](int parNumero, bool& parRepetit) {
        parCodi->setText(QString::number(parNumero));
        parTipusError = bdErr_No;
        parCampError.clear();
        if (parAlta())
            return true;
        // Only a repeated key asks for the next number; with another error the search is not told
        // to go on, and parAlta's error stays in place for the caller.
        parRepetit = parTipusError == bdErr_ClaveRepetida;
        return false;
    });
    if (numero > 0)
        return true;
    if (numero < 0)
        return false;
    parCodi->clear();
    parTipusError = bdErr_ClaveMaximaSuperada;
    parCampError = QStringLiteral("Codi");
    return false;
}

void PosaNomPais(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula, const QString& parCampPais)
{
    if (!parTaula)
        return;
    for (QObject* o : parLlistaObj) {
        auto* e = qobject_cast<tZ72Edit*>(o);
        if (e && e->objectName().compare(QLatin1String("pais"), Qt::CaseInsensitive) == 0) {
            // A record already being edited or inserted keeps its state.
            if (parTaula->State() != dsEdit && parTaula->State() != dsInsert)
                parTaula->Edit();
            parTaula->SetFieldByName(parCampPais, NomPaisDeCodi(e->text()).left(20));
        }
    }
}

}  // namespace kdtercers
