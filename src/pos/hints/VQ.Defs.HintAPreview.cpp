/*
 * Finds out which record a field of a printed report refers to and gathers the data for its hint.
 * VQHintAPreviewText cleans the expression and collects the report's rows, and
 * VQReconeixHintAPreview turns the field name into a table and a text key. VQDadesHintAPreview
 * later cuts that key up by position to query the record. The key layouts are thus shared between
 * building and reading and must change together. Names and tables not handled here go to the KD
 * functions.
 */
#include "VQ.Defs.HintAPreview.h"

#include "KD.Defs.ImportsLinia.h"
#include "KD.Defs.Articles.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

// With series A, number 123 and client 45 the key has C at position 0, A at 1, the number in 2 to
// 7 and the client in 8 to 13. VQDadesHintAPreview reads those positions, so the series must be
// one character long.
QString VQClauTiquet(const QString& parSerie, const QString& parNumero, int parClient)
{
    return QStringLiteral("C") + parSerie.trimmed() + KDHintEsquerra(parNumero.trimmed(), 6) + KDHintEsquerra(QString::number(parClient), 6);
}

bool VQReconeixHintAPreview(const QString& nom, const QVariant& parValor, const tKDHintAPreviewFonts& fo, qint32& taula,
                            QVariant& clau)
{
    // The outputs count just when the result is true. True with an empty key means the field is
    // known but the report lacks the data for it.
    taula = -1;
    clau = QString();
    auto num = [&](const char* t) { return KDHintNumTaula(fo.Taules, QLatin1String(t)); };
    // Tested before the general PRWHRES_ prefix, which would otherwise send these two names to the
    // reservations table.
    if (nom == QLatin1String("PRWHRES_NUM_CLI") || nom == QLatin1String("PRWHRES_NOM_CLI")) {
        taula = num("KDCLI");
        clau = KDHintText(fo.Query, QStringLiteral("R_NUM_CLI"));
        return true;
    }
    if (nom.startsWith(QLatin1String("PRWHRES_"))) {
        taula = num("KDRME");
        const tKDFila* set = fo.Conjunt();
        if (KDHintTeCamp(set, QStringLiteral("R_FECHA")) || KDHintTeCamp(set, QStringLiteral("R_SERVICIO")))
            clau = KDHintDataText(set, QStringLiteral("R_FECHA")) + KDHintText(set, QStringLiteral("R_SERVICIO")).trimmed();
        return true;
    }
    // Cash-journal columns: the query when the report has one, else the memory table.
    const tKDFila* caixa = fo.Query ? fo.Query : fo.Taula;
    if (nom == QLatin1String("J_VENDEDOR")) {
        taula = num("KDVEN");
        clau = KDHintText(caixa, QStringLiteral("J_VENDEDOR"));
        return true;
    }
    // The other J_ columns have no hint; returning here keeps them from reaching the general
    // recogniser.
    if (nom.startsWith(QLatin1String("J_")))
        return false;
    if (nom == QLatin1String("PRWHVQMOCA_MONEDA")) {
        taula = num("KDMCB");
        clau = KDHintText(caixa, QStringLiteral("J_MONEDA"));
        return true;
    }
    if (nom == QLatin1String("PRWHVQMOCA_FACTURA") || nom == QLatin1String("PRWHVQESPO_FACTURA")) {
        taula = HintTaulaTiquet;
        const tKDFila* set = fo.Conjunt();
        if (set == nullptr)
            return false;
        // The receipt key needs all three fields; if one is missing it stays empty.
        if (KDHintTeCamp(set, QStringLiteral("J_SERIE")) && KDHintTeCamp(set, QStringLiteral("J_NUM_DOC")) &&
            KDHintTeCamp(set, QStringLiteral("F_NUM_CLI")))
            clau = VQClauTiquet(KDHintText(set, QStringLiteral("J_SERIE")), KDHintText(set, QStringLiteral("J_NUM_DOC")),
                                TextAEnter(KDHintText(set, QStringLiteral("F_NUM_CLI"))));
        return true;
    }
    return KDReconeixHintAPreview(nom, parValor, fo, taula, clau);
}

bool VQHintAPreviewText(const QString& parExpressio, const QVariant& parValor, tLLAvaluador& parAvaluador, QVariant& parClau,
                        qint32& parTaula)
{
    parClau = QString();
    QString nom = parExpressio;
    if (!tZ72HintAPreview::EsExpressioHintAPreview({}, nom))
        return false;
    const qsizetype punt = nom.indexOf(u'.');
    // What stands before the first dot is dropped, and the names are compared in capitals:
    // "q.j_vendedor" becomes "J_VENDEDOR".
    if (punt >= 0)
        nom = nom.mid(punt + 1);
    nom = nom.toUpper();
    // These two must live until the recogniser returns, since fo can point to the rows they own.
    std::unique_ptr<tKDFila> query, taula;
    const tKDHintAPreviewFonts fo = KDFontsHintAPreview(parAvaluador, query, taula);
    return VQReconeixHintAPreview(nom, parValor, fo, parTaula, parClau);
}

bool VQDadesHintAPreview(tZ72DadesDeThread& ctx, int parTaula, const QString& parClau, tZ72HintAPreviewDades& d)
{
    d = tZ72HintAPreviewDades();
    d.TaulaSalt = parTaula;
    d.ClauSalt = parClau;
    const tZ72DefTaules& taules = ctx.Taules;
    // The index is checked before any access because the receipt value is not a dictionary table;
    // the else branch below relies on it lying outside that range.
    const bool esDiccionari = parTaula >= 0 && size_t(parTaula) < taules.size();
    const QString nomTaula = esDiccionari ? taules[size_t(parTaula)].Nom.toUpper() : QString();
    if (nomTaula != QLatin1String("KDRME") && parTaula != HintTaulaTiquet) {
        // Every other record is the commercial module's.
        return KDDadesHintAPreview(ctx, parTaula, parClau, d);
    }
    tZ72Opcions p;
    QString sql;
    if (esDiccionari) {
        const tZ72DefTaula& t = taules[size_t(parTaula)];
        for (int i = 0; i < 6 && i < t.DefCamps.Count(); ++i) {
            const tZ72DefinicioCamp* c = t.DefCamps.Items(i);
            if (c == nullptr || c->Acces == d_No)
                continue;
            // The table's first text is its heading and the fields follow: field 2 uses the base
            // plus 3, even if an earlier field was skipped.
            d.Titols << Idioma().LlegeixText(t.TitolFitxeriCamps + i + 1);
            d.NomsCamps << c->NomCamp;
        }
        d.Icona = t.TagManteniment;
        d.Color = DonaColorClar(t.Color);
        d.Capcalera = Idioma().LlegeixText(t.TitolFitxeriCamps);
        p.fPosaValorOpcio(QStringLiteral("pDATA"), QDate::fromString(parClau.left(8).trimmed(), QStringLiteral("yyyyMMdd")));
        p.fPosaValorOpcio(QStringLiteral("pSERVEI"), parClau.mid(8, 1));
        sql = QStringLiteral("SELECT R_FECHA, R_SERVICIO FROM ") + t.Nom + QStringLiteral(" WHERE (R_FECHA=:pDATA) AND (R_SERVICIO=:pSERVEI)");
        // The query returns two columns, so the titles are cut to two to match the values.
        d.Titols = d.Titols.mid(0, 2);
        d.NomsCamps = d.NomsCamps.mid(0, 2);
    } else {
        d.Capcalera = Idioma().LlegeixText(11108);
        d.Titols << Idioma().LlegeixText(11103) << Idioma().LlegeixText(11101);
        p.fPosaValorOpcio(QStringLiteral("pF_CANAL"), parClau.left(1));
        p.fPosaValorOpcio(QStringLiteral("pF_SERIE"), parClau.mid(1, 1));
        p.fPosaValorOpcio(QStringLiteral("pF_NUM_DOCUMENT"), TextAEnter(parClau.mid(2, 6)));
        p.fPosaValorOpcio(QStringLiteral("pF_NUM_CLI"), TextAEnter(parClau.mid(8, 6)));
        sql = QStringLiteral("SELECT F_SERIE, F_NUM_FAC FROM KDFAC WHERE (F_CANAL=:pF_CANAL) AND (F_SERIE=:pF_SERIE) AND "
                             "(F_NUM_FAC=:pF_NUM_DOCUMENT) AND (F_NUM_CLI=:pF_NUM_CLI)");
        d.Icona = DonaTagAccesClientProveidor(parClau.left(1));
        d.Color = DonaColorClar(TColor(DonaContextAjudaClientProveidor(parClau.left(1))));
    }
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(sql, p, &ctx.ConnexioEmpresa(), fila);
    for (const QVariant& v : fila)
        d.Valors << KDHintTextValor(v);
    // If no record leaves fila empty, there are 0 values against 2 titles and the result is false.
    return !d.Titols.isEmpty() && d.Valors.size() == d.Titols.size();
}

bool VQHintAPreviewDades(int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades)
{
    // GLOB() is touched just after checking that it exists, as a hint may be requested without it.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    return VQDadesHintAPreview(*GLOB().ThreadPrincipal, parTaula, parClau, parDades);
}
