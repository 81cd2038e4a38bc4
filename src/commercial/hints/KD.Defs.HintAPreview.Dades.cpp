// The card of a record of the commercial module: header, titles and icon by table, values from
// one bound query.
#include "KD.Defs.HintAPreview.h"

#include "KD.Defs.Articles.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

namespace {

QString Text(int parId) { return Idioma().LlegeixText(parId); }
// QString::remove drops every '&', so a caption stored as "&Nom" shows as "Nom".
QString TextSenseAmpersand(int parId) { return Text(parId).remove(u'&'); }

// The captions of those of the table's first six fields open to the global edit, with their names.
void TitolsGenerics(const tZ72DefTaula& parTaula, tZ72HintAPreviewDades& d)
{
    // The limit of six counts fields examined, not captions kept. If fields 1 and 3 are closed,
    // four captions come out, and field 6 is not taken in their place.
    for (int i = 0; i < 6 && i < parTaula.DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* c = parTaula.DefCamps.Items(i);
        if (c == nullptr || c->Acces == d_No)
            continue;
        // A table's texts are consecutive: TitolFitxeriCamps itself is the header and field i is
        // at +i+1. With a base of 500, field 2 has caption 503.
        d.Titols << Text(parTaula.TitolFitxeriCamps + i + 1);
        // Titols and NomsCamps grow in pairs here, so the same index means the same field in both.
        // The generic query at the end relies on this.
        d.NomsCamps << c->NomCamp;
    }
}

// An out-of-range table, including the negative number used for one not found, gives an empty
// caption. The caller still appends it, so the number of titles stays equal to the number of
// columns.
QString TitolCamp(const tZ72DefTaules& parTaules, int parTaula, int parCamp)
{
    return parTaula >= 0 && size_t(parTaula) < parTaules.size() ? Text(parTaules[size_t(parTaula)].TitolFitxeriCamps + parCamp + 1)
                                                                : QString();
}

}  // namespace

// Works in two passes over the same table number: the first sets the header, titles and icon, the
// second builds the query and may replace what the first set. Titles and selected columns must
// agree in number and order, because values are matched to titles by position alone. On false, d
// may already be partly filled, so callers must look at the result first.
bool KDDadesHintAPreview(tZ72DadesDeThread& ctx, int parTaula, const QString& parClau, tZ72HintAPreviewDades& d)
{
    // The lists below are filled by appending, so a reused d has to be emptied first. parClau is a
    // reference and must therefore not be a string held inside d.
    d = tZ72HintAPreviewDades();
    d.TaulaSalt = parTaula;
    d.ClauSalt = parClau;
    const tZ72DefTaules& taules = ctx.Taules;
    // A table number is either a pseudo-table or an index of the dictionary.
    const bool esDiccionari = parTaula >= 0 && size_t(parTaula) < taules.size();
    // Empty for a pseudo-table, so the comparisons by name fail and the number decides. Upper case
    // serves the comparisons only; the SQL uses the name as the dictionary spells it.
    const QString nomTaula = esDiccionari ? taules[size_t(parTaula)].Nom.toUpper() : QString();
    auto num = [&](const char* t) { return KDHintNumTaula(&taules, QLatin1String(t)); };
    auto fixa = [&](int icona, TColor color, int capcalera) {
        d.Icona = icona;
        d.Color = DonaColorClar(color);
        d.Capcalera = Text(capcalera);
    };

    // Header, titles, icon and colour.
    if (nomTaula == QLatin1String("KDCLI") || nomTaula == QLatin1String("KDPCL")) {
        const bool cli = nomTaula == QLatin1String("KDCLI");
        fixa(cli ? 21014 : 21013, KDHintVerd, cli ? 32068 : 31562);
        const int base = cli ? 32000 : 31500;
        // These six captions stand in the order of the six columns selected for the same tables
        // further down; change both together.
        for (int i : {3, 4, 5, 7, 8, 10})
            d.Titols << TextSenseAmpersand(base + i);
    } else if (nomTaula == QLatin1String("KDPRO")) {
        fixa(21011, KDHintVermell, 30555);
        for (int i : {30502, 30503, 30504, 30506, 30507, 30509})
            d.Titols << TextSenseAmpersand(i);
    } else if (nomTaula == QLatin1String("KDLIN")) {
        // For KDLIN the key itself holds all that the card shows. It is split into channel,
        // series, number and part, and the branch returns without reaching the query.
        const tKDClauDocument k = KDPartsClauDocument(parClau);
        const QString& c = k.Canal;
        bool filesDocument = false;
        if (c.startsWith(u'P')) {
            // A channel outside this list leaves cap at 0, which gives an empty header instead of
            // looking up text 0.
            const int cap = c == QLatin1String("P3") ? 11113 : c == QLatin1String("P2") ? 11114 : c == QLatin1String("P1") ? 11115
                          : c == QLatin1String("P0") ? 11116 : 0;
            d.Icona = 21051;
            d.Color = DonaColorClar(KDHintVermell);
            d.Capcalera = cap ? Text(cap) : QString();
            filesDocument = true;
        } else if (c.startsWith(u'O')) {
            fixa(21052, KDHintPorpra, 11107);
        } else if (c == QLatin1String("C4")) {
            // Part "0" selects the same header as HintTaulaConsumSenseClient, any other part that
            // of HintTaulaConsumAmbClient.
            fixa(21054, KDHintPorpra, k.Part == QLatin1String("0") ? 11105 : 11106);
        } else if (c == QLatin1String("C5")) {
            fixa(21055, KDHintPorpra, 11123);
        } else if (c == QLatin1String("MA")) {
            fixa(21053, KDHintPorpra, 11104);
        } else {
            const int cap = c == QLatin1String("C3") ? 11108 : c == QLatin1String("C2") ? 11109 : c == QLatin1String("C1") ? 11110
                          : c == QLatin1String("C0") ? 11111 : c == QLatin1String("C@") ? 11112 : 0;
            d.Icona = 21056;
            d.Color = DonaColorClar(KDHintVerd);
            d.Capcalera = cap ? Text(cap) : QString();
            filesDocument = true;
        }
        static const QStringList unaFila{QStringLiteral("C@"), QStringLiteral("C0"), QStringLiteral("C1"), QStringLiteral("C2"),
                                         QStringLiteral("C5"), QStringLiteral("P0"), QStringLiteral("P1"), QStringLiteral("P2")};
        // Channels that show the series are those marked filesDocument and not in the list. "C1"
        // with number 25 gives one row, 25; "C3" with series A and number 25 gives two rows, A and
        // 25.
        if (!filesDocument || unaFila.contains(c)) {
            d.Titols << Text(11101);
            d.Valors << k.Numero;
        } else {
            d.Titols << Text(11103) << Text(11101);
            d.Valors << k.Serie << k.Numero;
        }
        if (c == QLatin1String("P3") || c == QLatin1String("C3")) {
            // For these two channels the jump goes to KDFAC instead of the table asked for, while
            // ClauSalt keeps the full key. If KDFAC is not found, the number from num is passed on
            // as it is.
            d.TaulaSalt = num("KDFAC");
            d.NomsCamps << QStringLiteral("F_SERIE") << (c == QLatin1String("P3") ? QStringLiteral("F_NUM_FCO") : QStringLiteral("F_NUM_FAC"));
        } else {
            d.NomsCamps << QStringLiteral("L_NUM_DOC");
        }
        // Documents need no query.
        return !d.Titols.isEmpty() && d.Valors.size() == d.Titols.size();
    } else if (esDiccionari) {
        const tZ72DefTaula& t = taules[size_t(parTaula)];
        d.Icona = t.TagManteniment;
        d.Color = DonaColorClar(t.Color);
        d.Capcalera = Text(t.TitolFitxeriCamps);
        // Tables with their own query below, such as KDFAC, KDREC or KDESC, also start from these
        // generic titles and then cut or replace them.
        TitolsGenerics(t, d);
    } else if (parTaula == HintTaulaAlbaraFactura) {
        fixa(21012, KDHintVerd, 39529);
        // Fields 0 and 7 of KDLIN give the captions for L_CANAL and L_NUM_DOC, the two columns
        // selected for this pseudo-table below.
        d.Titols << TitolCamp(taules, num("KDLIN"), 0) << TitolCamp(taules, num("KDLIN"), 7);
    } else if (parTaula == HintTaulaMovimentMagatzem) {
        fixa(21053, KDHintPorpra, 11104);
        d.Titols << Text(11101);
    } else if (parTaula == HintTaulaConsumSenseClient || parTaula == HintTaulaConsumAmbClient) {
        fixa(21054, KDHintPorpra, parTaula == HintTaulaConsumSenseClient ? 11105 : 11106);
        d.Titols << Text(11101);
    } else if (parTaula == HintTaulaOrdreFabricacio) {
        fixa(21052, KDHintPorpra, 11107);
        d.Titols << Text(11101);
    } else if (parTaula == HintTaulaUsuari) {
        fixa(0, KDHintBlau, 11120);
        d.Titols << Text(11121) << Text(11122);
        d.LinksActivats = false;
    } else {
        return false;
    }

    // Values: one bound query, its first row.
    tZ72Opcions p;
    // Each branch below must set sql and bind every placeholder in it. The option name is the
    // placeholder without its colon: pC_NUMERO fills :pC_NUMERO.
    QString sql;
    dal::Connection* connexio = &ctx.ConnexioEmpresa();
    const QString nomLin = esDiccionari || num("KDLIN") < 0 ? QStringLiteral("KDLIN") : taules[size_t(num("KDLIN"))].Nom;
    // Only fixed text and dictionary names are joined into the statement; values from the key go
    // in as parameters. Pseudo-tables that use this helper read from KDLIN.
    auto select = [&](const QString& camps, const QString& condicio) {
        return QStringLiteral("SELECT ") + camps + QStringLiteral(" FROM ") + (esDiccionari ? taules[size_t(parTaula)].Nom : nomLin) +
               QStringLiteral(" WHERE ") + condicio;
    };
    if (nomTaula == QLatin1String("KDCLI") || nomTaula == QLatin1String("KDPCL")) {
        p.fPosaValorOpcio(QStringLiteral("pC_NUMERO"), TextAEnter(parClau));
        sql = select(QStringLiteral("C_NUMERO, C_EMPRESA, C_PERSONA, C_DOMICIL, C_LOCALID, C_TELEFONO"), QStringLiteral("(C_NUMERO=:pC_NUMERO)"));
    } else if (nomTaula == QLatin1String("KDPRO")) {
        p.fPosaValorOpcio(QStringLiteral("pP_NUMERO"), TextAEnter(parClau));
        sql = select(QStringLiteral("P_NUMERO, P_EMPRESA, P_PERSONA, P_DOMICIL, P_LOCALID, P_TELEFON"), QStringLiteral("(P_NUMERO=:pP_NUMERO)"));
    } else if (nomTaula == QLatin1String("KDLNV")) {
        p.fPosaValorOpcio(QStringLiteral("pE_FECHA"), DataDeTextOAvui(parClau).date());
        sql = select(QStringLiteral("E_FECHA"), QStringLiteral("(E_FECHA=:pE_FECHA)"));
        d.Icona = 21057;
        d.Color = DonaColorClar(KDHintVerd);
        // The query returns one column, so only the first title and its field name may remain.
        d.Titols = d.Titols.mid(0, 1);
        d.NomsCamps = d.NomsCamps.mid(0, 1);
    } else if (nomTaula == QLatin1String("KDCRM")) {
        // Only the first eight characters of the key hold the number, possibly padded: "
        // 12345XY" gives "12345".
        p.fPosaValorOpcio(QStringLiteral("pX_NUMERO"), TextAEnter(parClau.left(8).trimmed()));
        sql = select(QStringLiteral("X_NUMERO, X_ASUNTO, X_USUARIO"), QStringLiteral("(X_NUMERO=:pX_NUMERO)"));
        d.Icona = 21050;
        d.Color = DonaColorClar(KDHintBlau);
        d.Titols = QStringList{Text(11101), Text(11118), Text(11119)};
    } else if (nomTaula == QLatin1String("KDOTR")) {
        p.fPosaValorOpcio(QStringLiteral("pT_NUMERO"), TextAEnter(parClau));
        sql = select(QStringLiteral("T_NUMERO"), QStringLiteral("(T_NUMERO=:pT_NUMERO)"));
        d.Icona = 21055;
        d.Color = DonaColorClar(KDHintPorpra);
        d.Titols = d.Titols.mid(0, 1);
        d.NomsCamps = d.NomsCamps.mid(0, 1);
    } else if (nomTaula == QLatin1String("KDFAC")) {
        const tKDClauDocument k = KDPartsClauDocument(parClau);
        const bool compra = k.Canal.startsWith(u'P');
        p.fPosaValorOpcio(QStringLiteral("pF_CANAL"), k.Canal.left(1));
        p.fPosaValorOpcio(QStringLiteral("pF_SERIE"), k.Serie);
        p.fPosaValorOpcio(QStringLiteral("pF_NUM_CLIPRO"), TextAEnter(k.Part));
        // The purchase number is bound as text and the sales number as an integer, under one
        // parameter name, to go with the column chosen in the condition below.
        if (compra)
            p.fPosaValorOpcio(QStringLiteral("pF_NUM_DOCUMENT"), k.Numero);
        else
            p.fPosaValorOpcio(QStringLiteral("pF_NUM_DOCUMENT"), TextAEnter(k.Numero));
        // Purchases are looked up by F_NUM_FCO and F_NUM_PRO, sales by F_NUM_FAC and F_NUM_CLI.
        // The selected columns are F_SERIE and F_NUM_FAC in both cases.
        sql = QStringLiteral("SELECT F_SERIE, F_NUM_FAC FROM ") + taules[size_t(parTaula)].Nom + QStringLiteral(" WHERE (F_CANAL=:pF_CANAL) AND ") +
              QStringLiteral("(F_SERIE=:pF_SERIE) AND (") + (compra ? QStringLiteral("F_NUM_FCO") : QStringLiteral("F_NUM_FAC")) +
              QStringLiteral("=:pF_NUM_DOCUMENT) AND (") + (compra ? QStringLiteral("F_NUM_PRO") : QStringLiteral("F_NUM_CLI")) +
              QStringLiteral("=:pF_NUM_CLIPRO)");
        d.Icona = DonaTagAccesClientProveidor(parClau.left(1));
        d.Color = DonaColorClar(TColor(DonaContextAjudaClientProveidor(parClau.left(1))));
        d.Titols = d.Titols.mid(0, 2);
        d.NomsCamps = d.NomsCamps.mid(0, 2);
        if (compra && d.Titols.size() == 2)
            d.Titols[1] = Text(11101);
    } else if (nomTaula == QLatin1String("KDREC") || nomTaula == QLatin1String("KDREV")) {
        const bool rec = nomTaula == QLatin1String("KDREC");
        const tKDClauRebut k = KDPartsClauRebut(parClau);
        // A series of "*" switches the lookup from one document, found by series, number and date,
        // to one client or supplier, found by the part of the key.
        const bool tots = k.Serie == QLatin1String("*");
        if (!tots) {
            p.fPosaValorOpcio(QStringLiteral("pR_SERIE"), k.Serie);
            p.fPosaValorOpcio(QStringLiteral("pR_NUM_DOCUMENT"), TextAEnter(k.Numero));
            p.fPosaValorOpcio(QStringLiteral("pR_DATA_DOCUMENT"), DataDeAAAAMMDD(k.Data));
            sql = select(QStringLiteral("R_SERIE, R_NUM_FAC"),
                         QStringLiteral("(R_SERIE=:pR_SERIE) AND (R_NUM_FAC=:pR_NUM_DOCUMENT) AND (R_FECH_FAC=:pR_DATA_DOCUMENT)"));
            d.Titols = d.Titols.mid(0, 2);
            d.NomsCamps = d.NomsCamps.mid(0, 2);
        } else {
            // The asterisk is compared with = and so matches rows whose stored series is "*"; it
            // is not a wildcard.
            p.fPosaValorOpcio(QStringLiteral("pR_SERIE"), QStringLiteral("*"));
            p.fPosaValorOpcio(QStringLiteral("pR_NUM_CLIPRO"), TextAEnter(k.Part));
            sql = rec ? select(QStringLiteral("R_NUM_PRO"), QStringLiteral("(R_SERIE=:pR_SERIE) AND (R_NUM_PRO=:pR_NUM_CLIPRO)"))
                      : select(QStringLiteral("R_NUM_CLI"), QStringLiteral("(R_SERIE=:pR_SERIE) AND (R_NUM_CLI=:pR_NUM_CLIPRO)"));
            // One column is selected in this case, so a single title replaces the generic ones,
            // and the generic field names no longer apply.
            d.Titols = QStringList{Text(rec ? 11128 : 11129)};
            d.NomsCamps.clear();
        }
        d.Capcalera = Text(rec ? (tots ? 11125 : 11124) : (tots ? 11127 : 11126));
        d.Color = DonaColorClar(rec ? KDHintVermell : KDHintVerd);
    } else if (parTaula == HintTaulaAlbaraFactura) {
        p.fPosaValorOpcio(QStringLiteral("pL_CANALC2"), QStringLiteral("C2"));
        p.fPosaValorOpcio(QStringLiteral("pL_CANALC3"), QStringLiteral("C3"));
        p.fPosaValorOpcio(QStringLiteral("pL_NUM_DOC"), TextAEnter(parClau));
        // Either channel may hold the number, so L_CANAL is selected too and the card shows which
        // one was found.
        sql = select(QStringLiteral("L_CANAL, L_NUM_DOC"),
                     QStringLiteral("((L_CANAL=:pL_CANALC2) OR (L_CANAL=:pL_CANALC3)) AND (L_NUM_DOC=:pL_NUM_DOC)"));
    } else if (parTaula == HintTaulaMovimentMagatzem || parTaula == HintTaulaOrdreFabricacio) {
        p.fPosaValorOpcio(QStringLiteral("pL_CANAL"), parTaula == HintTaulaMovimentMagatzem ? QStringLiteral("MA") : QStringLiteral("OC"));
        p.fPosaValorOpcio(QStringLiteral("pL_NUM_DOC"), TextAEnter(parClau));
        sql = select(QStringLiteral("L_NUM_DOC"), QStringLiteral("(L_CANAL=:pL_CANAL) AND (L_NUM_DOC=:pL_NUM_DOC)"));
    } else if (parTaula == HintTaulaConsumSenseClient || parTaula == HintTaulaConsumAmbClient) {
        p.fPosaValorOpcio(QStringLiteral("pL_CANAL"), QStringLiteral("C4"));
        p.fPosaValorOpcio(QStringLiteral("pL_NUM_ALB"), TextAEnter(parClau));
        // Both consumption pseudo-tables run this same query, by L_NUM_ALB instead of L_NUM_DOC;
        // only their headers differ.
        sql = select(QStringLiteral("L_NUM_ALB"), QStringLiteral("(L_CANAL=:pL_CANAL) AND (L_NUM_ALB=:pL_NUM_ALB)"));
    } else if (parTaula == HintTaulaUsuari) {
        p.fPosaValorOpcio(QStringLiteral("pU_CODIGO"), parClau);
        sql = QStringLiteral("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS WHERE (U_CODIGO=:pU_CODIGO)");
        // USUARIOS is read through the common connection; the other queries use the company's.
        connexio = &ctx.ConnexioComu();
    } else if (nomTaula == QLatin1String("KDESC")) {
        p.fPosaValorOpcio(QStringLiteral("E_COD_COM"), parClau);
        sql = select(QStringLiteral("E_COD_COM, E_DESCRIP"), QStringLiteral("E_COD_COM=:E_COD_COM"));
        // The second, fourth and fifth generic titles go.
        for (int i : {4, 3, 1})
            if (i < d.Titols.size()) {
                // Removing from the highest index down keeps the lower ones valid. Five titles 0
                // to 4 become 0 and 2, matching the two columns selected.
                d.Titols.removeAt(i);
                d.NomsCamps.removeAt(i);
            }
        d.Capcalera = Text(11117);
    } else {
        // Any other dictionary table: its card fields by its key field; the names come from the
        // dictionary, never from the key.
        const tZ72DefTaula& t = taules[size_t(parTaula)];
        // Unknown numbers have already returned and each pseudo-table has its own branch, so
        // parTaula is a valid index here. Without an open field there is nothing to select, and
        // without field 0 there is no key to search by.
        if (d.NomsCamps.isEmpty() || t.DefCamps.Count() == 0 || t.DefCamps.Items(0) == nullptr)
            return false;
        p.fPosaValorOpcio(QStringLiteral("CLAVE"), parClau);
        // The columns are the names collected with the titles, so both match one for one. Fields A
        // and B of table T give SELECT A,B FROM T WHERE A =:CLAVE. Field 0 is the key even when it
        // is closed and not shown.
        sql = QStringLiteral("SELECT ") + d.NomsCamps.join(u',') + QStringLiteral(" FROM ") + t.Nom + QStringLiteral(" WHERE ") +
              t.DefCamps.Items(0)->NomCamp + QStringLiteral(" =:CLAVE");
    }
    tZ72ArrayOfVariant fila;
    DonaPrimeraFilaAmbParametres(sql, p, connexio, fila);
    // One value per column, in the order of the select. If fila stays empty, Valors does too, and
    // the size check below turns that into false.
    for (const QVariant& v : fila)
        d.Valors << KDHintTextValor(v);
    return !d.Titols.isEmpty() && d.Valors.size() == d.Titols.size();
}

bool KDHintAPreviewDades(int parTaula, const QString& parClau, tZ72HintAPreviewDades& parDades)
{
    // Without the global object or its main thread context it returns before touching parDades,
    // which then keeps its earlier content.
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    return KDDadesHintAPreview(*GLOB().ThreadPrincipal, parTaula, parClau, parDades);
}
