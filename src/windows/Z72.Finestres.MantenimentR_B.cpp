/*
 * Fills the card picture, stores or deletes a table's predefined values, and creates records
 * outside the window's editors. The attachment work is reached through static hooks that other
 * code installs, so this unit depends on none of it. Predefined values go out as one configuration
 * document, filed under a scope and identifier computed from the table definition. Record creation
 * reads them back with the calculated defaults when its caller gives no values, and retries a
 * refused post after emptying the value that broke a foreign key.
 */
#include "Z72.Finestres.MantenimentR_B.h"

#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Core.ValorsPredefinits.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <memory>

// The hooks are static, so one set serves each back end. They start empty, and calling an empty
// std::function throws, so test a hook before using it.
std::function<bool(tZ72DadesDeThread&, const QString&, const QString&, QImage&, bool&)> TZ72MANTRF_B::OnImatgeFitxa;
std::function<bool(tZ72DadesDeThread&, const QString&, const QString&, QString*)> TZ72MANTRF_B::OnEsborraAnnexes;
std::function<bool(tZ72DadesDeThread&, const QString&, const QString&, const QString&, QString*)>
    TZ72MANTRF_B::OnCopiaAnnexes;
std::function<bool(tZ72DadesDeThread&, const QString&, const QString&, const QString&, QString*)>
    TZ72MANTRF_B::OnReanomenaAnnexes;

// The two results are independent: parHiHaAnnex keeps what the hook reported even when no picture
// is drawn and the answer is false. The first field of the table is taken as the record's code.
bool TZ72MANTRF_B::CarregaImatge(QLabel* parImatge, tZ72Taula* parTaula, bool& parHiHaAnnex)
{
    parHiHaAnnex = false;
    if (!OnImatgeFitxa || !parImatge || !parTaula || parTaula->RecordCount() == 0 || parTaula->FieldCount() == 0)
        return false;
    const QString codi = parTaula->FieldByName(parTaula->FieldName(0)).toString().trimmed();
    QImage imatge;
    if (codi.isEmpty() || !OnImatgeFitxa(Context(), NomTaula, codi, imatge, parHiHaAnnex) || imatge.isNull()) {
        parImatge->clear();
        return false;
    }
    parImatge->setPixmap(QPixmap::fromImage(imatge));
    return true;
}

bool TZ72MANTRF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                        tZ72BDError& parTipusError)
{
    parCampError.clear();
    // The flag is inverted on the way: a creation by reference passes false.
    return AltaRegistre(parLlistaObj, !parPerReferencia, parCampError, parTipusError);
}

// Does nothing without a current record.
void TZ72MANTRF_B::GravaValorsPredefinits()
{
    const tZ72DefTaula* def = DefTaula();
    if (!def || !Taula || Taula->RecordCount() == 0)
        return;
    const QString ident = IdentificadorValorsPredefinits(*def);
    // The table's own defaults for no code: a "-" mark keeps a field out of the stored values.
    const tZ72Opcions propis = def->OnCalculaCampsPerDefecte ? def->OnCalculaCampsPerDefecte(QString()) : tZ72Opcions();
    const tZ72DefinicioCamps& camps = def->DefCamps;
    // A null number is stored as an explicit null mark, so that it can be told from a field
    // without a stored value.
    auto valorCamp = [&](const tZ72DefinicioCamp& camp) -> QString {
        const QVariant v = Taula->FieldByName(camp.NomCamp);
        const bool nul = !v.isValid() || v.isNull() || EsVariantNull(v);
        if (nul && EsTipusDadaNumeric(camp.Tipus))
            return kValorNul;
        return TextDeValorCamp(v);
    };
    QList<tZ72Opcio> valors;
    // Inclusive limit, capped to the last index. With 12 fields, a limit of 7 and NumCampsNoExtra
    // 10, this loop visits 0 to 7 and the next one 10 and 11; fields 8 and 9 are not stored.
    const int ultim = qMin(camps.UltimNumCampNoExtraACopiarDePredefinitsUsuari, camps.Count() - 1);
    for (int i = 0; i <= ultim; ++i) {
        const tZ72DefinicioCamp* camp = camps.Items(i);
        if (!camp || Taula->FieldIndex(camp->NomCamp) < 0 || propis.ExisteixOpcio(QLatin1Char('-') + camp->NomCamp))
            continue;
        if (TextDeValorCamp(Taula->FieldByName(camp->NomCamp)).isEmpty())
            continue;
        valors.append({camp->NomCamp, valorCamp(*camp)});
    }
    // Extra fields are stored even when empty, and the "-" marks are not consulted for them.
    for (int i = camps.NumCampsNoExtra; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = camps.Items(i);
        if (camp && Taula->FieldIndex(camp->NomCamp) >= 0)
            valors.append({camp->NomCamp, valorCamp(*camp)});
    }
    QByteArray document = DocumentValorsPredefinits(ident, valors);
    // QBuffer works on the byte array itself without copying it, so document must outlive stream.
    QBuffer stream(&document);
    stream.open(QIODevice::ReadOnly);
    GravaConfiguracioStream(quint8(AmbitValorsPredefinits(*def)), ident, QString(), &Context(), stream);
}

void TZ72MANTRF_B::EsborraValorsPredefinits()
{
    const tZ72DefTaula* def = DefTaula();
    if (!def)
        return;
    // Scope and identifier must be computed as in GravaValorsPredefinits, or the stored document
    // would not be found.
    EsborraConfiguracio(quint8(AmbitValorsPredefinits(*def)), IdentificadorValorsPredefinits(*def), QString(),
                        &Context());
}

bool CreaRegistrePerDefecte(int parNumTaula, const QString& parCodi, tZ72Taula* parDataSet)
{
    // An empty list selects the default values in CreaRegistreAmbCodi.
    tZ72Opcions cap;
    return CreaRegistreAmbCodi(parNumTaula, parCodi, cap, parDataSet);
}

bool CreaRegistreAmbCodi(int parNumTaula, const QString& parCodi, tZ72Opcions& parValors, tZ72Taula* parDataSet,
                         QStringList* parCampsBuidats)
{
    tZ72DadesDeThread& context = *GLOB().ThreadPrincipal;
    if (parNumTaula < 0 || size_t(parNumTaula) >= context.Taules.size())
        throw Exception(QStringLiteral("Tabla %1 no definida").arg(parNumTaula));
    const tZ72DefTaula& def = context.Taules.at(size_t(parNumTaula));
    std::unique_ptr<tZ72Taula> propia;
    tZ72Taula* taula = parDataSet;
    if (!taula) {
        dal::Connection* connexio = context.QuinaConnexioEs(parNumTaula);
        propia = std::make_unique<tZ72Taula>(connexio ? *connexio : context.ConnexioEmpresa(), &def);
        propia->Open();
        taula = propia.get();
    }
    // Repairs null values but never remove them, so the count and this choice hold for all rounds.
    // Two values allow three posts: the first and one after each repair.
    const bool ambValors = parValors.Count() > 0;
    // Each repair nulls one given value, so the loop ends after as many rounds as values.
    for (int intent = 0; intent <= parValors.Count(); ++intent) {
        taula->Append();
        PosaValorsPerDefecteCamps(*taula, def);
        // The code is set before the values, so a given value for the first field replaces
        // parCodi.
        taula->SetFieldByName(taula->FieldName(0), parCodi);
        if (ambValors) {
            for (const tZ72Opcio& opcio : parValors.fOpcions) {
                if (taula->FieldIndex(opcio.Clau) < 0)
                    continue;
                const bool nul = !opcio.Valor.isValid() || opcio.Valor.isNull() || EsVariantNull(opcio.Valor);
                // A null is written, not skipped; otherwise a default set above would stay in the
                // field.
                taula->SetFieldByName(opcio.Clau, nul ? QVariant() : opcio.Valor);
            }
        } else {
            OmpleValorsPerDefecteDataSet(*taula, CalculaValorsPerDefecteiPredefinits(def, parCodi, &taula->Connexio(), true));
        }
        try {
            taula->Post();
            return true;
        } catch (const tZ72TaulaExcepcio& e) {
            // Cancel drops the refused row before either leaving or appending a fresh one.
            taula->Cancel();
            if (e.TipusError != bdErr_ClaveForaneaNoExistente)
                return false;
            // The given value that refers to a missing record: the field the engine names,
            // else the first whose name the message holds.
            int trobat = -1;
            // The exact name goes first because the text search below can also hit a short name
            // inside a longer one. Both passes skip nulls, so each round empties a different
            // value.
            for (int i = 0; i < parValors.fOpcions.size() && trobat < 0; ++i) {
                const tZ72Opcio& o = parValors.fOpcions.at(i);
                const bool nul = !o.Valor.isValid() || o.Valor.isNull() || EsVariantNull(o.Valor);
                if (!nul && !e.CampError.isEmpty() && o.Clau.compare(e.CampError, Qt::CaseInsensitive) == 0)
                    trobat = i;
            }
            for (int i = 0; i < parValors.fOpcions.size() && trobat < 0; ++i) {
                const tZ72Opcio& o = parValors.fOpcions.at(i);
                const bool nul = !o.Valor.isValid() || o.Valor.isNull() || EsVariantNull(o.Valor);
                if (!nul && !o.Clau.isEmpty() && e.message().contains(o.Clau, Qt::CaseInsensitive))
                    trobat = i;
            }
            // Also the way out when no values were given: a default that breaks a foreign key is
            // not repaired.
            if (trobat < 0)
                return false;
            // This changes the caller's list, and the change remains even if a later post fails.
            parValors.fOpcions[trobat].Valor = VariantNull();
            if (parCampsBuidats)
                parCampsBuidats->append(parValors.fOpcions.at(trobat).Clau);
        }
    }
    return false;
}
