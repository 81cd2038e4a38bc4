/*
 * Keeps one settings row in step with the window and with the articles that depend on it. Opening,
 * moving and saving each record the stored size and colour orders in fTalles and fColors.
 * CanviaOrdreTallesColors writes new orders at once without touching that record, so closing can
 * compare the two and put the old orders back. Grava runs the base save inside its own transaction
 * and meanwhile wraps the OnValorsEspecials hook, which fActualitzaDeValorsEditorsACampsTaula
 * calls to fill columns that have no bound editor.
 */
#include "KD.Operacions.Configuracio_B.h"

#include "KD.Operacions.Configuracio.Dades.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

namespace {

QStringList CampsTaula(const tZ72Taula& t)
{
    QStringList camps;
    for (int i = 0; i < t.FieldCount(); ++i)
        camps << t.FieldName(i);
    return camps;
}

}  // namespace

tKDEMCO_B::tKDEMCO_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = ExisteixGLOB() ? GLOB().ThreadPrincipal->NomTaulaINI() : QStringLiteral("KDINI");
}

void tKDEMCO_B::ObraTaules()
{
    // A deletion asked for but never saved must not survive into the next opening, where the first
    // save would carry it out.
    EsborrarCorrespondenciaDeCRM = false;
    TZ72MANTRF_B::ObraTaules();
    // Has to follow the base call: on a closed table Fila is empty and both orders would be
    // recorded as blank.
    InicialitzaTallesColors();
}

void tKDEMCO_B::TancaTaules()
{
    // The orders are restored while the table is still open, because RecuperaOrdreTallesColors
    // does nothing on a closed one. A failure is passed to OnAvis and does not stop the closing.
    QString error;
    if (!RecuperaOrdreTallesColors(error) && OnAvis)
        OnAvis(error);
    TZ72MANTRF_B::TancaTaules();
}

QVariantMap tKDEMCO_B::Fila() const
{
    QVariantMap fila;
    if (!Taula || !Taula->Active())
        return fila;
    // Names are stored in upper case so that lookups with literals such as "I_OTALL" match
    // whatever case the table reports.
    for (const QString& camp : CampsTaula(*Taula))
        fila.insert(camp.toUpper(), Taula->FieldByName(camp));
    return fila;
}

QString tKDEMCO_B::OrdreTalles() const
{
    // The leading :: reaches the free function; without it the member of the same name would hide
    // it.
    return Taula && Taula->Active() ? ::OrdreTalles(Fila()) : QString();
}

QString tKDEMCO_B::OrdreColors() const
{
    return Taula && Taula->Active() ? ::OrdreColors(Fila()) : QString();
}

void tKDEMCO_B::InicialitzaTallesColors()
{
    const QVariantMap f = Fila();
    // Trimmed here and again in RecuperaOrdreTallesColors, so padding blanks do not count as a
    // change of order.
    fTalles = f.value(QStringLiteral("I_OTALL")).toString().trimmed();
    fColors = f.value(QStringLiteral("I_OCOL")).toString().trimmed();
    fHaActivatTallesColors = false;
    fCanviatOrdreTallesColors = false;
}

bool tKDEMCO_B::CalReferOrdreTallesColorsArticles() const
{
    // The articles need new sort keys when the option is stored as on and, since the last load, it
    // was switched on or an order was changed. With the option off the answer is false whatever
    // the flags say. Switching on or reordering leaves its flag set after Grava, so this can be
    // asked after the save; Moure clears both.
    return EsSi(Fila().value(QStringLiteral("I_TALL_COL")).toString()) &&
           (fHaActivatTallesColors || fCanviatOrdreTallesColors);
}

bool tKDEMCO_B::CanviaOrdreTallesColors(const QString& parTalles, const QString& parColors)
{
    MissatgeError.clear();
    if (!Taula || !Taula->Active()) {
        MissatgeError = QStringLiteral("KDINI");
        return false;
    }
    bool canviat = false;
    QString error;
    if (!::CanviaOrdreTallesColors(Context(), parTalles, parColors, canviat, &error)) {
        MissatgeError = error;
        return false;
    }
    if (canviat) {
        // fTalles and fColors keep the earlier orders on purpose: that difference is what lets
        // closing without a save undo this change.
        fCanviatOrdreTallesColors = true;
        PrenCampsMostrats({QStringLiteral("I_TALL_COL"), QStringLiteral("I_OTALL"), QStringLiteral("I_OCOL")});
    }
    return true;
}

bool tKDEMCO_B::RecuperaOrdreTallesColors(QString& parError)
{
    parError.clear();
    if (!Taula || !Taula->Active())
        return true;
    const QVariantMap f = Fila();
    // For example, an order loaded as X and changed to Y without saving differs from fTalles, so X
    // is written back. After a save both sides match and no SQL runs.
    if (f.value(QStringLiteral("I_OTALL")).toString().trimmed() == fTalles &&
        f.value(QStringLiteral("I_OCOL")).toString().trimmed() == fColors)
        return true;
    dal::Connection& c = Taula->Connexio();
    if (!c.ExecSQL(QStringLiteral("UPDATE KDINI SET I_OTALL=:T, I_OCOL=:C"),
                   {{QStringLiteral("T"), fTalles}, {QStringLiteral("C"), fColors}})) {
        parError = c.LastError().message;
        return false;
    }
    // The UPDATE went past Taula, so the shared settings values and the shown fields have to be
    // taken again.
    Context().RefrescaValorsTaulaINI();
    PrenCampsMostrats({QStringLiteral("I_OTALL"), QStringLiteral("I_OCOL")});
    return true;
}

bool tKDEMCO_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    const bool r = TZ72MANTRF_B::Moure(parMoviment, parLlistaObj);
    if (OnCarrega)
        OnCarrega(Fila());
    // The record of orders and the pending deletion belong to the row as it was shown, so both
    // start afresh after a move, whatever the base call returned.
    InicialitzaTallesColors();
    EsborrarCorrespondenciaDeCRM = false;
    return r;
}

void tKDEMCO_B::fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    // The base call goes first so that a value from the window wins when both set the same column.
    TZ72MANTRF_B::fActualitzaDeValorsEditorsACampsTaula(parLlistaObj, parTaula);
    tZ72Taula* t = parTaula ? parTaula : Taula.get();
    if (!t || !OnValorsEspecials)
        return;
    const QVariantMap especials = OnValorsEspecials();
    for (auto it = especials.begin(); it != especials.end(); ++it)
        if (t->FieldIndex(it.key()) >= 0)
            t->SetFieldByName(it.key(), it.value());
}

bool tKDEMCO_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    parCampError.clear();
    parTipusError = bdErr_No;
    MissatgeError.clear();
    if (!Taula || !Taula->Active()) {
        parTipusError = bdErr_Otro;
        return false;
    }
    dal::Connection& c = Taula->Connexio();
    // Read before the base save overwrites the fields. The three old switches decide the VAT band
    // and whether the articles need follow-up work.
    const QVariantMap abans = Fila();
    const bool embAbans = EsSi(abans.value(QStringLiteral("I_EMB_TRA")).toString());
    const bool supAbans = EsSi(abans.value(QStringLiteral("I_SUP_IRPF")).toString());
    const bool tallAbans = EsSi(abans.value(QStringLiteral("I_TALL_COL")).toString());
    if (!c.StartTransaction()) {
        parTipusError = bdErr_Otro;
        MissatgeError = c.LastError().message;
        return false;
    }
    // Whatever fails from here leaves the row, the history and the articles as they were.
    const auto desfes = [&](tZ72BDError tipus, const QString& missatge) {
        c.Rollback();
        parTipusError = tipus;
        if (!missatge.isEmpty())
            MissatgeError = missatge;
        // The row leaves edit mode and is read again after the rollback. An exception here is
        // swallowed so that the caller still gets the error that caused the undo.
        try {
            if (Taula->State() != dsBrowse)
                Taula->Cancel();
            PrenCampsMostrats(CampsTaula(*Taula));
        } catch (const Exception&) {
        }
        return false;
    };
    // The deletion shares the transaction, so a later failure brings the history back. The flag is
    // cleared after the commit, which means a retry after a failure deletes again.
    if (EsborrarCorrespondenciaDeCRM &&
        !c.ExecSQL(QStringLiteral("DELETE FROM KDCRM WHERE X_TAREA=:par0"), {{QStringLiteral("par0"), QStringLiteral("O")}}))
        return desfes(bdErr_NingunRegistroActualizado, c.LastError().message);

    // The band 3 follows the special departments as they are saved now.
    const auto valorsEspecials = OnValorsEspecials;
    // The lambda captures this call's locals by reference, so the original hook must be back in
    // place on each way out, including the exception path.
    OnValorsEspecials = [&]() {
        QVariantMap v = valorsEspecials ? valorsEspecials() : QVariantMap();
        // The row is overlaid with the window's values before the band is worked out, so a switch
        // changed in this save already counts. Of the result just I_IVA3 and I_RE3 are handed on;
        // other columns of f are working data.
        QVariantMap f = Fila();
        for (auto it = v.begin(); it != v.end(); ++it)
            f[it.key()] = it.value();
        for (const QString& camp : {QStringLiteral("I_EMB_TRA"), QStringLiteral("I_SUP_IRPF")})
            if (!v.contains(camp))
                f[camp] = Taula->FieldByName(camp);
        AplicaTramIVA3(f, embAbans, supAbans);
        v[QStringLiteral("I_IVA3")] = f.value(QStringLiteral("I_IVA3"));
        v[QStringLiteral("I_RE3")] = f.value(QStringLiteral("I_RE3"));
        return v;
    };
    bool gravat = false;
    try {
        gravat = TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
    } catch (...) {
        OnValorsEspecials = valorsEspecials;
        c.Rollback();
        throw;
    }
    OnValorsEspecials = valorsEspecials;
    // A failed save goes no further. The size and colour follow-up writes on its own: switching
    // the option on stores the option with the default size order over the stored one, switching
    // it off gives every article its own code as key. After a refused save the stored row still
    // holds the option as it was, so either would lose data for a change that was not saved: the
    // user's size order, or the articles' keys, which only a later save could order again.
    if (!gravat) {
        // The base save's error is kept aside and put back, so the rollback cannot alter what the
        // caller sees. Unlike desfes, this path neither cancels the edit nor rereads the fields.
        const tZ72BDError tipus = parTipusError;
        const QString missatge = MissatgeError;
        c.Rollback();
        parTipusError = tipus;
        MissatgeError = missatge;
        return false;
    }
    const bool tallAra = EsSi(Taula->FieldByName(QStringLiteral("I_TALL_COL")).toString());
    // A rollback restores the database but not these members, so the old values are kept for the
    // failure branches below.
    const bool canviatAbans = fCanviatOrdreTallesColors;
    const QString tallesAbans = fTalles, colorsAbans = fColors;
    // From here the saved orders are the ones that closing would compare with and restore.
    fTalles = Taula->FieldByName(QStringLiteral("I_OTALL")).toString().trimmed();
    fColors = Taula->FieldByName(QStringLiteral("I_OCOL")).toString().trimmed();
    if (tallAra && !tallAbans) {
        fHaActivatTallesColors = true;
        // An order the user has already stored since the load is kept; the default is applied only
        // when there is none.
        if (!fCanviatOrdreTallesColors) {
            bool canviat = false;
            QString error;
            if (!::CanviaOrdreTallesColors(Context(), kOrdreTallesPerDefecte, QString(), canviat, &error)) {
                fHaActivatTallesColors = false;
                fTalles = tallesAbans;
                fColors = colorsAbans;
                return desfes(bdErr_Otro, error);
            }
            // The default order stays once saved with the option.
            fTalles = kOrdreTallesPerDefecte;
            fColors.clear();
        }
    } else if (!tallAra && tallAbans) {
        // Switching off drops the flags, as there is nothing left to reorder, and every article's
        // key becomes its own code.
        InicialitzaTallesColors();
        if (!c.ExecSQL(QStringLiteral("UPDATE KDART SET A_OTALLCOL=A_CODIGO"))) {
            fCanviatOrdreTallesColors = canviatAbans;
            fTalles = tallesAbans;
            fColors = colorsAbans;
            return desfes(bdErr_Otro, c.LastError().message);
        }
    }
    if (!c.Commit())
        return desfes(bdErr_Otro, c.LastError().message);
    EsborrarCorrespondenciaDeCRM = false;
    Context().RefrescaValorsTaulaINI();
    PrenCampsMostrats(CampsTaula(*Taula));
    return true;
}
