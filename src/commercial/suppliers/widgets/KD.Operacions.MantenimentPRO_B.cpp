// The supplier window's back end: numbering, the country name and the delete explanation.
#include "KD.Operacions.MantenimentPRO.h"

#include "KD.Tercers.Fitxer.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

tKDPRMF_B::tKDPRMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDPRO");
}

void tKDPRMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDPRO");
    TZ72MANTRF_B::ObraTaules();
}

bool tKDPRMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    if (!codi)
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    const QString text = codi->TextSenseFormat().trimmed();
    if (!text.isEmpty()) {
        if (text.toLongLong() > NumeroMaximProveidor) {
            parTipusError = bdErr_ClaveMaximaSuperada;
            parCampError = QStringLiteral("Codi");
            return false;
        }
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
    // A number another workstation takes meanwhile is refused as a repeated key: the next free one.
    return kdtercers::AltaNumerada(
        Taula->Connexio(), NumeracioProveidors(), codi,
        [&] { return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError); }, parCampError,
        parTipusError);
}

bool tKDPRMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    kdtercers::PosaNomPais(parLlistaObj, Taula.get(), QStringLiteral("P_PAIS"));
    return TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
}

bool tKDPRMF_B::Esborra()
{
    const int numero = Taula->FieldByName(QStringLiteral("P_NUMERO")).toInt();
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception& e) {
        // Whatever refused it, the user is told; a table still naming the supplier says which.
        int text = 0;
        try {
            text = MotiuNoEsborratProveidor(Taula->Connexio(), numero);
        } catch (const Exception&) {
            text = 0;
        }
        if (text != 0)
            throw Exception(TextMotiuNoEsborratProveidor(text));
        throw Exception(TextMotiuNoEsborratProveidor(0) + u' ' + e.message());
    }
}
