/*
 * Builds in-memory lookup lists for search windows, each chosen by a numeric code. Definicio gives
 * the code's name, columns and colour, ConstrueixEntrada turns them into a table definition, and
 * OmpleFiles adds the rows through an Omplidor from catalogue texts, reference lists, INI values
 * or SQL. CreaTaulaMemoriaBusca runs these steps and registers the definition in the context's
 * Taules before filling, because some fills recolour that entry. Definicio and OmpleFiles switch
 * over the same codes, so a new list needs a case in both.
 */
#include "Z72.Finestres.TaulesMemoria.h"

#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.Text.h"

#include <QFrame>
#include <QGroupBox>
#include <QSet>
#include <functional>

namespace {

// Separates the parts inside one entry of the reference lists and of the I_IDIOMA values.
const QChar Sep1 = QChar(1);

// One column of a list as its definition gives it.
struct Columna {
    Columna(const char* n, tZ72TipusDada t, quint16 l, quint8 d = 0, bool r = false)
        : nom(n), tipus(t), longitud(l), decimals(d), lectura(r) {}
    // A bare pointer that is not copied, so the text must outlive the list; the string literals in
    // Definicio do.
    const char* nom;
    tZ72TipusDada tipus;
    quint16 longitud;
    quint8 decimals;
    bool lectura;
};

// The fixed part of a list's definition.
struct DefLlista {
    QString nom;
    quint16 titol = 0;
    quint32 color = ColorLlistaBlau;
    int fixes = 2;
    QList<Columna> columnes;
    // This and treuF2 do not enter the table definition; CreaTaulaMemoriaBusca hands them to its
    // caller beside the table.
    QString campCerca;
    bool treuF2 = false;
    QString enllacManteniment;  // table whose maintenance link is copied
};

DefLlista Def(const QString& nom, quint16 titol, quint32 color, int fixes, const QList<Columna>& columnes)
{
    DefLlista d;
    d.nom = nom;
    d.titol = titol;
    d.color = color;
    d.fixes = fixes;
    d.columnes = columnes;
    return d;
}

tZ72DefTaula ConstrueixEntrada(const DefLlista& d)
{
    tZ72DefTaula t;
    t.Nom = d.nom;
    t.TipusBaseDades = tZ72BD_Temporal;
    t.TitolFitxeriCamps = d.titol;
    t.Color = d.color;
    t.BusquedaNumColumnesFixes = d.fixes;
    t.BusquedaNoConfigurable = true;
    t.DefCamps.PotTenirCampsExtra = false;
    for (int i = 0; i < d.columnes.size(); ++i) {
        const Columna& c = d.columnes[i];
        // The first column becomes the primary key, so a definition must start with the column
        // that tells its rows apart. Omplidor relies on the same position when it looks for
        // duplicates.
        t.DefCamps.Add(QString::fromLatin1(c.nom), c.tipus, i == 0 ? tcPrimarykey : tcNormal, c.longitud,
                       c.decimals, c.lectura ? d_Lectura : d_Total);
    }
    // These lists have no extra fields, so the count of their own fields is the full count.
    t.DefCamps.NumCampsNoExtra = t.DefCamps.Count();
    return t;
}

QString Text(int id) { return Idioma().LlegeixText(id); }

// A text that feeds the rows of a list: empty when the catalogue has no such id (the captions
// show a missing id as its number, which would turn into a row here).
QString TextDeLlista(int id)
{
    const QString entrada = Idioma().LlegeixTextiHint(id, false);
    // The entry holds the text and its hint joined by a bar: "A#Alta|Ayuda" yields "A#Alta".
    // Without a bar the whole entry is the text.
    const qsizetype barra = entrada.indexOf(QLatin1Char('|'));
    return barra < 0 ? entrada : entrada.left(barra);
}

// The built-in chart of accounts never holds more texts than this.
constexpr int MaxTextsPlaComptable = 2000;

// Rows are appended through this: values in column order; a row that cannot be posted (a key
// already in the list: the first column is the key) is dropped and the filling goes on.
class Omplidor {
public:
    explicit Omplidor(MemoryTable& t) : fTaula(t) {}
    bool Afegeix(const QVariantList& valors)
    {
        const QString clau = valors.value(0).toString();
        if (fClaus.contains(clau))
            return false;
        // Noted before the append, so a key whose row fails to post is still refused later. Keys
        // are compared as exact text: "a" and "A" differ, and an empty key counts as a key that
        // can appear once.
        fClaus.insert(clau);
        if (!fTaula.Append())
            return false;
        // Values are matched by position; the surplus on either side is ignored, so a short row
        // leaves its last fields unset.
        for (int i = 0; i < valors.size() && i < fTaula.FieldCount(); ++i)
            fTaula.SetValue(i, valors[i]);
        if (!fTaula.Post()) {
            fTaula.Cancel();
            return false;
        }
        return true;
    }

private:
    MemoryTable& fTaula;
    QSet<QString> fClaus;
};

// Fixed-length text columns come back padded with blanks on some engines.
QString TreuEspaisDreta(const QString& text)
{
    // Only blanks on the right go; QString::trimmed() would also remove leading ones, which belong
    // to the value.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

// code#text: the key before the first "#", the description after it. False (no row) for a
// blank text or an empty key.
bool PartsCodiText(const QString& text, QString& codi, QString& descripcio)
{
    if (text.trimmed().isEmpty())
        return false;
    // Only the first "#" splits: "AB#x#y" gives "AB" and "x#y". Without one, the whole text is the
    // key and the description is empty.
    const int p = text.indexOf(QLatin1Char('#'));
    codi = p < 0 ? text : text.left(p);
    descripcio = p < 0 ? QString() : text.mid(p + 1);
    return !codi.trimmed().isEmpty();
}

void OmpleCodiText(Omplidor& o, int desDe, int finsA, int maxDescripcio = -1)
{
    // Both ends of the range are included. An id that yields no row is skipped and does not end
    // the list, so the catalogue may have gaps. A maxDescripcio of zero or less leaves the
    // description uncut.
    for (int id = desDe; id <= finsA; ++id) {
        QString codi, desc;
        if (!PartsCodiText(TextDeLlista(id), codi, desc))
            continue;
        o.Afegeix({codi, maxDescripcio > 0 ? desc.left(maxDescripcio) : desc});
    }
}

void OmpleLlistaParts(Omplidor& o, const QStringList& llista)
{
    // Fits only the lists whose first part is the key and whose second is the description; the
    // bank lists take other parts and have loops of their own.
    for (const QString& e : llista)
        if (!e.isEmpty())
            o.Afegeix({DonaCampN(e, 1, Sep1), DonaCampN(e, 2, Sep1)});
}

// Runs a SELECT and appends each result row.
void OmpleDeConsulta(Omplidor& o, dal::Connection& con, const QString& sql, const QVariantMap& params = {})
{
    // With a closed connection, or a query that does not open, the list simply gets no rows;
    // OmpleFiles still returns true and the list is created empty.
    if (!con.Connected())
        return;
    dal::Query q(con, sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.SetParam(it.key(), it.value());
    if (!q.Open())
        return;
    for (; !q.Eof(); q.Next()) {
        // The SELECT must name its columns in the order of the list's definition, as Afegeix goes
        // by position. Only text values are trimmed; dates and numbers keep their type.
        QVariantList fila = q.Row();
        for (QVariant& v : fila)
            if (v.typeId() == QMetaType::QString)
                v = TreuEspaisDreta(v.toString());
        o.Afegeix(fila);
    }
    q.Close();
}

// Rows of PERIODOS for a code.
void OmplePeriodes(Omplidor& o, int codi)
{
    auto trimestres = [&] {
        // Gives the keys "1T" to "4T" with texts 155 to 158; text 159 is the year, and 160 to 162
        // go with "1P" to "3P".
        for (int n = 1; n <= 4; ++n)
            o.Afegeix({QStringLiteral("%1T").arg(n), Text(154 + n)});
    };
    auto mesos = [&] {
        // One catalogue text holds the twelve month names separated by "$". Month 3 becomes the
        // key "03" with the third name.
        const QString noms = Text(150);
        for (int m = 1; m <= 12; ++m)
            o.Afegeix({QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')), DonaCampN(noms, m, QStringLiteral("$"))});
    };
    auto any = [&] { o.Afegeix({QStringLiteral("AN"), Text(159)}); };
    switch (codi) {
    case 10130:
        // This row has an empty key; the case then falls through to get the same rows as 10052.
        o.Afegeix({QString(), QStringLiteral("AUTO")});
        [[fallthrough]];
    case 10052:
        trimestres(), mesos(), any();
        break;
    case 10093: trimestres(), mesos(); break;
    case 10094: trimestres(), any(); break;
    case 10095: mesos(), any(); break;
    case 10096: trimestres(); break;
    case 10097: mesos(); break;
    case 10098: any(); break;
    case 10099:
        for (int n = 1; n <= 3; ++n)
            o.Afegeix({QStringLiteral("%1P").arg(n), Text(159 + n)});
        break;
    default: break;
    }
}

// Article and colour of the serial-number and lot lists from the focused control; false when
// the control gives none (the request replies 2).
bool ArticleDeControl(int codi, QWidget* F, QString& article, quint32& color)
{
    // The sources are tried in order: a property on the control, the grid whose cell is being
    // edited, then a tZ72Preg for the serial-number codes or a tZ72Edit for the lot codes. True
    // with an empty article is a valid answer: the caller then lists the rows of every article.
    const bool lots = codi == 10043 || codi == 10216;
    // The test is whether the property is set, not whether it has text: a blank one still ends the
    // search and gives an unfiltered list.
    if (const QVariant propi = F ? F->property(kPropArticleBuscaF3) : QVariant(); propi.isValid()) {
        article = propi.toString().trimmed();
        color = ColorLlistaLila;
        return true;
    }
    if (auto* ie = qobject_cast<tZ72InplaceEdit*>(F); ie && ie->Reixa) {
        tZ72StringGrid* g = ie->Reixa;
        article.clear();
        color = ColorLlistaMarro;
        // Looks along the current row for the cell bound to L_CODIGO, so the article is found
        // whatever its column. If the grid has no such cell, the article stays empty and the
        // colour set above stands.
        for (int c = 0; c < g->ColCount(); ++c) {
            if (g->ObtePropietatsCelda(c, g->Row()).CampTaula == QLatin1String("L_CODIGO")) {
                article = g->Cells(c, g->Row()).trimmed();
                color = g->Color();
                break;
            }
        }
        return true;
    }
    if (!lots) {
        if (tZ72Preg* p = PregDeEditor(F); p && p->Tipus() == tZ72PregKDNumFabArticle) {
            article = p->Seccion_o_Departamento_o_Articulo_o_Convenio.trimmed();
            color = ColorLlistaLila;
            return true;
        }
        return false;
    }
    auto* edit = qobject_cast<tZ72Edit*>(F);
    if (!edit)
        return false;
    color = ColorLlistaMarro;
    article.clear();
    if (edit->CampTaula == QLatin1String("L_CODIGO")) {
        article = edit->text().trimmed();
    } else if (QWidget* panel = edit->parentWidget();
               panel && (qobject_cast<QFrame*>(panel) || qobject_cast<QGroupBox*>(panel))) {
        // The focused edit is not the article itself, so its neighbours are searched. Only direct
        // children of the same frame or group box count, which keeps out an L_CODIGO edit nested
        // in an inner panel.
        for (tZ72Edit* e : panel->findChildren<tZ72Edit*>(Qt::FindDirectChildrenOnly)) {
            if (e->CampTaula == QLatin1String("L_CODIGO")) {
                article = e->text().trimmed();
                break;
            }
        }
    }
    return true;
}

// The position ties a code to its name: entry n, counted from 1, takes text 4801 + n, so "DE" gets
// 4802 and "SE", the 27th, gets 4828. Inserting or moving an entry shifts the names of those after
// it.
const QStringList EstatsUE = {
    QStringLiteral("DE"), QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"),
    QStringLiteral("HR"), QStringLiteral("DK"), QStringLiteral("SI"), QStringLiteral("EE"), QStringLiteral("FI"),
    QStringLiteral("FR"), QStringLiteral("EL"), QStringLiteral("GB"), QStringLiteral("NL"), QStringLiteral("HU"),
    QStringLiteral("IT"), QStringLiteral("IE"), QStringLiteral("LV"), QStringLiteral("LT"), QStringLiteral("LU"),
    QStringLiteral("MT"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("CZ"), QStringLiteral("SK"),
    QStringLiteral("RO"), QStringLiteral("SE")};

// The fixed definition of a code's list; an empty name when the code has none.
DefLlista Definicio(int codi, tZ72DadesDeThread* ctx)
{
    // ctx may be null, as in EsCodiTaulaMemoria: it is used only to borrow a colour, so the name
    // and the columns come out the same without it.
    const QString modul = ExisteixGLOB() ? GLOB().Programa2() : QString();
    DefLlista d;
    switch (codi) {
    case 10150:
        d = Def(QStringLiteral("PAISUE"), 4800, ColorLlistaMarro, 2, {{"CODIGO", tCaracter, 2}, {"NOMBRE", tCaracter, 20}});
        break;
    case 10049:
        d = Def(QStringLiteral("IDIOMES"), 9154, ColorLlistaBlau, 2,
             {{"CODIDIOMA", tCaracter, 1}, {"IDIOMA", tCaracter, 10}});
        break;
    case 102016:
        d = Def(modul + QStringLiteral("SIISI"), 62418, ColorLlistaMarro, 2,
             {{"SITUACION", tCaracter, 1}, {"CONCEPTO", tCaracter, 80}});
        break;
    case 10052: case 10130: case 10093: case 10094: case 10095: case 10096: case 10097: case 10098: case 10099:
        d = Def(QStringLiteral("PERIODOS"), 9160, ColorLlistaVerd, 2,
             {{"PERIODO", tCaracter, 2}, {"DESCRIPCION", tCaracter, 20}});
        d.campCerca = QStringLiteral("PERIODO");
        d.treuF2 = true;
        break;
    case 10011: case 10012: case 10253:
        // The key is a number for 10253 and text for the other two, and OmpleFiles converts the
        // country code to match.
        d = Def(QStringLiteral("PAISOS"), 9450, ColorLlistaBlau, 2,
             {{"CODPAIS", codi == 10253 ? tNumericPositiu : tCaracter, 3}, {"PAIS", tCaracter, 20}});
        break;
    case 10013:
        d = Def(QStringLiteral("CLAVES_IAE"), 9455, ColorLlistaBlau, 2,
             {{"CLAVE", tNumeric, 1}, {"DESCRIPCION", tCaracter, 80}});
        d.treuF2 = true;
        break;
    case 10014: case 10015: case 10016: case 10017: case 10018: case 10019:
        d = Def(QStringLiteral("EPIGRAFES_IAE"), 9460, ColorLlistaBlau, 2,
             {{"EPIGRAFE", tCaracter, 5}, {"DESCRIPCION", tCaracter, 80}});
        d.treuF2 = true;
        break;
    case 10020:
        d = Def(QStringLiteral("ADH"), 9175, ColorLlistaBlau, 2, {{"CLAVE", tCaracter, 5}, {"DESCRIPCION", tCaracter, 25}});
        break;
    case 10141:
        d = Def(QStringLiteral("BAN"), 9235, ColorLlistaBlau, 2, {{"CLAVE", tCaracter, 4}, {"DESCRIPCION", tCaracter, 20}});
        break;
    case 10021:
        d = Def(QStringLiteral("BIC"), 9470, ColorLlistaBlau, 3,
             {{"BIC", tCaracter, 11}, {"DESCRIP", tCaracter, 80}, {"COD", tNumericPositiu, 4}});
        break;
    case 10072:
        d = Def(QStringLiteral("CODRM"), 9180, ColorLlistaBlau, 2,
             {{"CODIGO", tCaracter, 5}, {"DESCRIPCION", tCaracter, 40}});
        break;
    case 10073: case 10215:
        d = Def(QStringLiteral("PROV"), 9190, ColorLlistaBlau, 2,
             {{"CODIGO", tCaracter, 2}, {"DESCRIPCION", tCaracter, 40}});
        break;
    case 10074:
        d = Def(QStringLiteral("CNAE"), 9200, ColorLlistaBlau, 2,
             {{"CODIGO", tCaracter, 4}, {"DESCRIPCION", tCaracter, 80}});
        break;
    case 10324:
        d = Def(QStringLiteral("SIIFEEXC"), 60204, ColorLlistaBlau, 2,
             {{"CAUSA", tCaracter, 2}, {"DESCRIPCION", tCaracter, 15}});
        break;
    case 10075:
        d = Def(QStringLiteral("MECOA"), 32589, ColorLlistaBlau, 2,
             {{"CONCEPTO", tCaracter, 2}, {"DESCRIPCION", tCaracter, 80}});
        break;
    case 10125: case 10055: {
        // The list takes the colour of the KDART table when the context knows it, and blue
        // otherwise.
        const int art = ctx ? ctx->QuinaTaulaEs(QStringLiteral("KDART")) : -1;
        d = Def(QStringLiteral("CAMPS_DESTI"), 3979, art >= 0 ? ctx->Taules[size_t(art)].Color : ColorLlistaBlau, 2,
             {{"CAMPO", tCaracter, 10}, {"DESCRIP", tCaracter, 40}});
        d.campCerca = QStringLiteral("CAMPO");
        break;
    }
    case 10042: case 10047: case 10048:
        // The colour is provisional: OmpleFiles replaces it once it has looked at the focused
        // control. The same holds for 10043 and 10216 below.
        d = Def(QStringLiteral("NUM_FAB"), 9138, ColorLlistaMarro, 2, {{"NUMERO_FAB", tCaracter, 30, 0, true}});
        break;
    case 10043: case 10216:
        d = Def(QStringLiteral("PARTIDAS"), 9150, ColorLlistaMarro, 3,
             {{"Z_PARTIDA", tCaracter, 13}, {"Z_FECHA", tData, 8}, {"Z_EXISTEN", tNumeric, 11, 3}});
        break;
    case 10051:
        d = Def(QStringLiteral("PARTIDAS"), 9150, ColorLlistaLila, 3, {{"Z_PARTIDA", tCaracter, 13}, {"Z_FECHA", tData, 8}});
        break;
    case 10041: case 10008:
        d = Def(QStringLiteral("JXSBC"), 9130, ColorLlistaMarro, 2,
             {{"S_NUMERO", tSubcompte, 8, 0, true}, {"S_CONCEPTO", tCaracter, 30}});
        break;
    case 10028:
        d = Def(QStringLiteral("DEP"), 9135, ColorLlistaMarro, 2, {{"NUMDEP", tCaracter, 1}, {"NOMDEP", tCaracter, 30}});
        d.enllacManteniment = QStringLiteral("KDSEC");
        break;
    case 10071: case 10138:
        d = Def(QStringLiteral("MCB"), 52200, ColorLlistaVerd, 2, {{"NUMMCB", tCaracter, 2}, {"NOMMCB", tCaracter, 30}});
        d.enllacManteniment = QStringLiteral("KDMCB");
        break;
    case 10031: case 10032:
        // Both codes share the columns and differ in title, colour and linked table.
        d = Def(QStringLiteral("REM"), quint16(codi == 10031 ? 41500 : 41000),
             codi == 10031 ? ColorLlistaVerd : ColorLlistaVermell, 3,
             {{"REMESA", tCaracter, 4}, {"VENCIMENT_INICIAL", tData, 8}, {"VENCIMENT_FINAL", tData, 8}});
        d.enllacManteniment = codi == 10031 ? modul + QStringLiteral("REV") : QStringLiteral("KDREC");
        break;
    case 10331:
        d = Def(QStringLiteral("NIFCLI"), 7400, ColorLlistaVerd, 3,
             {{"NUMERO", tNumeric, 5}, {"NIF", tCaracter, 14}, {"NOMBRE", tCaracter, 30}});
        d.campCerca = QStringLiteral("NIF");
        d.treuF2 = true;
        break;
    case 10060:
        d = Def(QStringLiteral("PROGRAMADORS"), 57800, ColorLlistaVerd, 2,
             {{"PROGRAMADOR", tCaracter, 8}, {"NOM", tCaracter, 25}});
        break;
    case 10061:
        d = Def(QStringLiteral("OPERADORS"), 57805, ColorLlistaVerd, 2, {{"OPERADOR", tCaracter, 8}, {"NOM", tCaracter, 25}});
        break;
    case 10057: case 10070:
        d = Def(QStringLiteral("PROGRAMES"), 57810, ColorLlistaLila, 2,
             {{"PROGRAMA", tCaracter, 4}, {"DESCRIPCIO", tCaracter, 25}});
        break;
    case 10068:
        d = Def(QStringLiteral("SERVEIS"), 57815, ColorLlistaLila, 2,
             {{"SERVEI", tCaracter, 3}, {"DESCRIPCIO", tCaracter, 25}});
        break;
    case 10058:
        d = Def(QStringLiteral("OPERACIONS"), 57820, ColorLlistaVerd, 2,
             {{"OPERACIO", tCaracter, 6}, {"DESCRIPCIO", tCaracter, 70}});
        break;
    case 10062: case 10066:
        d = Def(QStringLiteral("TASQUES"), 57830, ColorLlistaBlau, 2, {{"CODI", tCaracter, 1}, {"DESCRIPCIO", tCaracter, 25}});
        break;
    case 10063:
        d = Def(QStringLiteral("TIPUS_SEGUIMENT"), 57830, ColorLlistaBlau, 2,
             {{"CODI", tCaracter, 1}, {"DESCRIPCIO", tCaracter, 25}});
        break;
    case 10064: case 10065:
        d = Def(codi == 10064 ? QStringLiteral("INCIDENCIES") : QStringLiteral("MILLORES"),
             quint16(codi == 10064 ? 57835 : 57850), codi == 10064 ? ColorLlistaLila : ColorLlistaVerd, 5,
             {{"CODI", tNumeric, 5}, {"OPERACIO", tCaracter, 6}, {"CLIENT", tNumeric, 5},
              {"PROGRAMADOR", tCaracter, 8}, {"TITOL", tCaracter, 80}});
        break;
    case 10132:
        d = Def(QStringLiteral("DIS_TPV"), 0, ColorLlistaBlau, 2, {{"CODI", tCaracter, 8}, {"USUARI", tCaracter, 30}});
        break;
    case 10244:
        d = Def(QStringLiteral("DQINE"), 0, ColorLlistaMarro, 2,
             {{"CODIGO", tCaracter, 5}, {"POBLACION", tCaracter, 50}});
        break;
    default:
        // An unknown code leaves d.nom empty, which is what the callers test.
        break;
    }
    return d;
}

// Fills the rows of a code's list; false when the list cannot start.
bool OmpleFiles(int codi, QWidget* F, tZ72DadesDeThread& ctx, MemoryTable& taula)
{
    // The list's own definition must already be the last entry of ctx.Taules, because the
    // serial-number and lot cases write their colour to back().
    Omplidor o(taula);
    const QString modul = ExisteixGLOB() ? GLOB().Programa2() : QString();
    switch (codi) {
    case 10150:
        for (int n = 1; n <= EstatsUE.size(); ++n)
            o.Afegeix({EstatsUE[n - 1], Text(4801 + n)});
        break;
    case 10049:
        o.Afegeix({QStringLiteral("0"), Text(1047)});
        for (int n = 1; n <= 6; ++n) {
            const QString valor = TreuEspaisDreta(ctx.ValorINI(QStringLiteral("I_IDIOMA%1").arg(n)).toString());
            // A language slot counts only if the first part of its value is not blank. It keeps
            // its number as key, so with slots 1 and 3 filled the keys are 0, 1 and 3.
            if (!DonaCampN(valor, 1, Sep1).trimmed().isEmpty())
                o.Afegeix({QString::number(n), valor});
        }
        break;
    case 102016:
        for (int id = 62414; id <= 62417; ++id) {
            const QString t = TextDeLlista(id);
            if (t.trimmed().isEmpty())
                continue;
            // The text is a one-character key, one separating character and the concept: "A-Alta"
            // gives "A" and "Alta". The 80 is the width of the CONCEPTO column.
            o.Afegeix({t.left(1), t.mid(2, 80)});
        }
        break;
    case 10052: case 10130: case 10093: case 10094: case 10095: case 10096: case 10097: case 10098: case 10099:
        OmplePeriodes(o, codi);
        break;
    case 10011: case 10012: case 10253: {
        const int columna = codi == 10011 ? 0 : codi == 10012 ? 2 : 4;
        for (const QString& e : DonaLlistaPaisos(columna)) {
            const QString codiPais = DonaCampN(e, 1, Sep1).trimmed();
            // For 10253 a code of "0" is left out just like an empty one.
            if (codiPais.isEmpty() || (codi == 10253 && codiPais == QLatin1String("0")))
                continue;
            const QString nom = DonaCampN(e, 2, Sep1).trimmed();
            o.Afegeix({codi == 10253 ? QVariant(TextAEnter(codiPais)) : QVariant(codiPais), nom});
        }
        break;
    }
    case 10013: {
        const bool idioma1 = Idioma().NumIdioma == 1;
        // Part 2 is the description in language 1; every other language gets part 3.
        for (const QString& e : DonaGrupsIAE())
            o.Afegeix({TextAEnter(DonaCampN(e, 1, Sep1)), DonaCampN(e, idioma1 ? 2 : 3, Sep1)});
        break;
    }
    case 10014: case 10015: case 10016: case 10017: case 10018: case 10019:
        // The last digit picks the group: 10014 loads "1" and 10019 loads "6".
        OmpleLlistaParts(o, CarregaEpigrafsIAE(QString::number(codi - 10013)));
        break;
    case 10020: OmpleLlistaParts(o, CarregaLlistaADH()); break;
    case 10072: OmpleLlistaParts(o, CarregaLlistaCodisRM()); break;
    case 10073: OmpleLlistaParts(o, CarregaLlistaProvincies()); break;
    case 10215: {
        OmpleLlistaParts(o, CarregaLlistaProvincies());
        // 10215 is the province list plus one row cut from a single text by position: "99 - Otros"
        // gives "99" and, from index 5, "Otros".
        const QString t = TextDeLlista(9195);
        if (!t.trimmed().isEmpty())
            o.Afegeix({t.left(2), t.mid(5, 40).trimmed()});
        break;
    }
    case 10074: OmpleLlistaParts(o, CarregaLlistaCNAE()); break;
    case 10244: OmpleLlistaParts(o, CarregaLlistaMunicipis()); break;
    case 10141:
        for (const QString& e : DonaLlistaBancs())
            o.Afegeix({DonaCampN(e, 3, Sep1), DonaCampN(e, 2, Sep1)});
        break;
    case 10021:
        for (const QString& e : DonaLlistaBancs())
            o.Afegeix({DonaCampN(e, 1, Sep1), DonaCampN(e, 2, Sep1), TextAEnter(DonaCampN(e, 3, Sep1))});
        break;
    case 10324: OmpleCodiText(o, 60208, 60214); break;
    case 10075: OmpleCodiText(o, 32592, 32602); break;
    case 10060: OmpleCodiText(o, 55576, 55584); break;
    case 10061: OmpleCodiText(o, 55586, 55594); break;
    case 10057: OmpleCodiText(o, 55500, 55549); break;
    case 10070: OmpleCodiText(o, 57950, 57999); break;
    case 10068: OmpleCodiText(o, 57861, 57866); break;
    // The 25 cuts the description to the width of the DESCRIPCIO column.
    case 10063: OmpleCodiText(o, 55550, 55552, 25); break;
    case 10058: {
        const QString familia = DonaNomPrograma();
        for (int id = 53000; id <= 54999; ++id) {
            QString codiOp, desc;
            if (!PartsCodiText(TextDeLlista(id), codiOp, desc))
                continue;
            // Texts from 54000 on get the program name appended, while those from 53000 to 53999
            // stay as they are. If a code occurs in both halves, the lower id wins, since Omplidor
            // drops the later row.
            o.Afegeix({codiOp, id >= 54000 ? desc + QLatin1Char(' ') + familia : desc});
        }
        break;
    }
    case 10062: case 10066: {
        // Both lists read the same five texts and keep those whose first letter is in this set, so
        // "N" and "S" can appear only for 10062.
        const QString lletres = codi == 10062 ? QStringLiteral("ANPTS") : QStringLiteral("APT");
        for (int id = 57672; id <= 57676; ++id) {
            const QString t = TextDeLlista(id);
            if (t.isEmpty() || !lletres.contains(t.at(0)))
                continue;
            o.Afegeix({t.left(1), t.mid(2, 25)});
        }
        break;
    }
    case 10125: case 10055: {
        const int art = ctx.QuinaTaulaEs(QStringLiteral("KDART"));
        if (art >= 0) {
            const tZ72DefTaula& t = ctx.Taules[size_t(art)];
            // If the count of own fields is not set, all fields are taken as the table's own.
            const int propis = t.DefCamps.NumCampsNoExtra > 0 ? t.DefCamps.NumCampsNoExtra : t.DefCamps.Count();
            for (int i = 0; i < t.DefCamps.Count(); ++i) {
                const tZ72DefinicioCamp* c = t.DefCamps.Items(i);
                if (!c || c->Acces == d_No)
                    continue;
                // 10055 offers just these two fields of the table, against every accessible one
                // for 10125.
                if (codi == 10055 && c->NomCamp != QLatin1String("A_CODIGO") && c->NomCamp != QLatin1String("A_REF_PROV"))
                    continue;
                // Field i has its caption at the title id + i + 1: with title 5000, the first
                // field takes text 5001. Extra fields come after the table's own ones and have no
                // such text, so their description stays empty.
                o.Afegeix({c->NomCamp, i < propis ? Text(t.TitolFitxeriCamps + i + 1) : QString()});
            }
        }
        // Adds "A_EXIS_00" to "A_EXIS_99", a hundred rows, for 10055 as well, since the field
        // filter above applies only inside its own loop.
        if (EsSi(ctx.ValorINI(QStringLiteral("I_MULTIALM")).toString()))
            for (int n = 0; n <= 99; ++n)
                o.Afegeix({QString::asprintf("A_EXIS_%.2d", n), Text(3978) + QLatin1Char(' ') + QString::number(n)});
        break;
    }
    case 10042: case 10047: case 10048: {
        QString article;
        quint32 color = ColorLlistaMarro;
        // No usable control means no list: the false makes CreaTaulaMemoriaBusca undo its work and
        // answer Refusada.
        if (!ArticleDeControl(codi, F, article, color))
            return false;
        // These two codes have a fixed colour, which overrides the one found from the control.
        if (codi == 10047)
            color = ColorLlistaVerd;
        else if (codi == 10048)
            color = ColorLlistaVermell;
        ctx.Taules.back().Color = color;
        if (article.isEmpty())
            OmpleDeConsulta(o, ctx.ConnexioEmpresa(), QStringLiteral("SELECT D_NUMFAB FROM KDNFA ORDER BY D_NUMFAB"));
        else
            OmpleDeConsulta(o, ctx.ConnexioEmpresa(),
                            QStringLiteral("SELECT D_NUMFAB FROM KDNFA WHERE D_CODIGO = :ART ORDER BY D_NUMFAB"),
                            {{QStringLiteral("ART"), article}});
        break;
    }
    case 10043: case 10216: case 10051: {
        QString article;
        quint32 color = ColorLlistaLila;
        if (codi == 10051) {
            // Unlike the other lot codes, 10051 never refuses: if the control belongs to no
            // matching tZ72Preg, the article stays empty and the lots of all articles are listed.
            if (tZ72Preg* p = PregDeEditor(F); p && p->Tipus() == tZ72PregKDPartidesArticle)
                article = p->Seccion_o_Departamento_o_Articulo_o_Convenio.trimmed();
        } else {
            if (!ArticleDeControl(codi, F, article, color))
                return false;
            ctx.Taules.back().Color = color;
        }
        QStringList conds;
        QVariantMap params;
        if (!article.isEmpty()) {
            conds << QStringLiteral("Z_CODIGO = :ART");
            params.insert(QStringLiteral("ART"), article);
        }
        // Only 10043 hides lots without stock; 10216 and 10051 show them too.
        if (codi == 10043)
            conds << QStringLiteral("Z_EXISTEN > 0");
        // The 10051 list is defined with two columns, the others with a third for the stock, and
        // the SELECT has to agree.
        const QString camps = codi == 10051 ? QStringLiteral("Z_PARTIDA, Z_FECHA")
                                            : QStringLiteral("Z_PARTIDA, Z_FECHA, Z_EXISTEN");
        OmpleDeConsulta(o, ctx.ConnexioEmpresa(),
                        QStringLiteral("SELECT %1 FROM KDPAR%2 ORDER BY Z_PARTIDA")
                            .arg(camps, conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "))),
                        params);
        break;
    }
    case 10041: case 10008:
        // The built-in chart of accounts: "number blank concept" texts up to the first empty one.
        for (int id = 1830; id < 1830 + MaxTextsPlaComptable; ++id) {
            // Here an empty text ends the list, whereas in the code#text ranges it is just
            // skipped. The constant bounds the loop should no gap turn up: the last id tried is
            // 3829.
            const QString t = TextDeLlista(id);
            if (t.isEmpty())
                break;
            const int p = t.indexOf(QLatin1Char(' '));
            // Splits at the first blank only, so "430 Clientes varios" gives "430" and "Clientes
            // varios", the latter cut to the 30 characters of S_CONCEPTO.
            o.Afegeix({p < 0 ? t : t.left(p), p < 0 ? QString() : t.mid(p + 1, 30)});
        }
        break;
    case 10028: {
        dal::Query q(ctx.ConnexioEmpresa(),
                     QStringLiteral("SELECT S_NUMERO, S_NOMBRE FROM KDSEC WHERE S_NUMERO IN "
                                    "(100, 200, 300, 400, 500, 600, 700, 800, 900) ORDER BY S_NUMERO"));
        if (ctx.ConnexioEmpresa().Connected() && q.Open()) {
            for (; !q.Eof(); q.Next())
                o.Afegeix({QString::number(q.Value(0).toInt() / 100), TreuEspaisDreta(q.Value(1).toString())});
            q.Close();
        }
        break;
    }
    case 10071: case 10138:
        OmpleDeConsulta(o, ctx.ConnexioEmpresa(), QStringLiteral("SELECT M_CODIGO, M_NOMBRE FROM KDMCB ORDER BY M_CODIGO"));
        break;
    case 10031: case 10032: {
        const QString taulaRebuts = modul + (codi == 10031 ? QStringLiteral("REV") : QStringLiteral("REC"));
        if (ctx.QuinaTaulaEs(taulaRebuts) < 0)
            break;  // the name is checked against the dictionary before it goes into SQL
        const QString pendent = codi == 10031 ? QStringLiteral("R_IMP_COB") : QStringLiteral("R_IMP_PAG");
        // Gives one row per remittance number, with the earliest and latest R_VEN_REC of its rows
        // whose amount column is still 0. Rows with the number "0000" are left out.
        OmpleDeConsulta(o, ctx.ConnexioEmpresa(),
                        QStringLiteral("SELECT R_REM_BCO, MIN(R_VEN_REC), MAX(R_VEN_REC) FROM %1 "
                                       "WHERE %2 = 0 AND R_REM_BCO <> :ZERO GROUP BY R_REM_BCO ORDER BY R_REM_BCO")
                            .arg(taulaRebuts, pendent),
                        {{QStringLiteral("ZERO"), QStringLiteral("0000")}});
        break;
    }
    case 10331:
        // C_NUMERO comes first because it is the key: customers that share a NIF each keep their
        // row, and the ORDER BY brings them together.
        OmpleDeConsulta(o, ctx.ConnexioEmpresa(),
                        QStringLiteral("SELECT C_NUMERO, C_NIF, C_EMPRESA FROM KDCLI ORDER BY C_NIF, C_NUMERO"));
        break;
    case 10064:
        // The query runs only if the dictionary has the table; without it the list is created
        // empty. The 10065 case does the same with its own table.
        if (ctx.QuinaTaulaEs(QStringLiteral("LQIND")) >= 0)
            OmpleDeConsulta(o, ctx.ConnexioEmpresa(),
                            QStringLiteral("SELECT D_NUMERO, D_OPERACIO, D_NUM_CLI, D_OPERA_P, D_TITOL FROM LQIND "
                                           "WHERE D_SITUACIO < 5"));
        break;
    case 10065:
        if (ctx.QuinaTaulaEs(QStringLiteral("LQMIL")) >= 0)
            OmpleDeConsulta(o, ctx.ConnexioEmpresa(),
                            QStringLiteral("SELECT M_NUMERO, M_OPERACIO, M_NUM_CLI, M_OPERA_P, M_TITOL FROM LQMIL "
                                           "WHERE M_SITUACIO < 5"));
        break;
    case 10132: {
        // The kind stored for the entry chosen in the U_TIPTPV combo; without one the list is
        // empty (the comparison with a null parameter matches nothing).
        QVariant tipus;
        if (auto* combo = qobject_cast<tZ72ComboBox*>(F);
            combo && combo->CampTaula == QLatin1String("U_TIPTPV") && combo->currentIndex() >= 0)
            tipus = combo->ValorFitxer();
        // The one list read from the common connection instead of the company's. It leaves out the
        // context's own user.
        OmpleDeConsulta(o, ctx.ConnexioComu(),
                        QStringLiteral("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS WHERE U_CODIGO <> :USUARI "
                                       "AND U_TIPTPV = :TIPUS ORDER BY U_CODIGO"),
                        {{QStringLiteral("USUARI"), ctx.LUsuari()}, {QStringLiteral("TIPUS"), tipus}});
        break;
    }
    default:
        break;
    }
    return true;
}

}  // namespace

tZ72TaulaMemoriaBusca::tZ72TaulaMemoriaBusca() = default;
tZ72TaulaMemoriaBusca::~tZ72TaulaMemoriaBusca() = default;

bool EsCodiTaulaMemoria(int parCodi)
{
    // Works without a context, so a code can be tested before any table is created or any control
    // is looked at.
    return !Definicio(parCodi, nullptr).nom.isEmpty();
}

tZ72ResultatTaulaMemoria CreaTaulaMemoriaBusca(int parCodi, QWidget* parF, tZ72DadesDeThread& parContext,
                                               tZ72TaulaMemoriaBusca& parTaula)
{
    const DefLlista d = Definicio(parCodi, &parContext);
    if (d.nom.isEmpty())
        return tZ72ResultatTaulaMemoria::NoEsLlista;

    tZ72DefTaula entrada = ConstrueixEntrada(d);
    if (!d.enllacManteniment.isEmpty()) {
        // If the linked table is not in the dictionary, the list keeps the default maintenance tag
        // and is still created.
        const int n = parContext.QuinaTaulaEs(d.enllacManteniment);
        if (n >= 0)
            entrada.TagManteniment = parContext.Taules[size_t(n)].TagManteniment;
    }
    // Remembered so that a refusal can cut Taules back to exactly this size.
    const size_t longitud = parContext.Taules.size();
    parContext.Taules.push_back(entrada);

    std::unique_ptr<LocalConnection> connexio;
    MemoryTable* taula = CreaTaulaTemporal(connexio, entrada, false);
    // OmpleFiles runs only if the table was created. Either failure removes the definition again,
    // and the local connection is freed on return, so parTaula is left untouched.
    if (!taula || !OmpleFiles(parCodi, parF, parContext, *taula)) {
        parContext.Taules.resize(longitud);
        return tZ72ResultatTaulaMemoria::Refusada;
    }
    // From here parTaula owns the connection. The definition stays at the end of
    // parContext.Taules, with any colour the fill gave it.
    parTaula.Connexio = std::move(connexio);
    parTaula.Taula = taula;
    parTaula.CampCerca = d.campCerca;
    parTaula.TreuF2 = d.treuF2;
    return tZ72ResultatTaulaMemoria::Creada;
}

tZ72DefTaula DefinicioSubcomptesComptabilitat()
{
    // Gives only the definition of the built-in chart of accounts, without rows or an entry in any
    // Taules. It can pass a null context because case 10041 reads nothing from it.
    return ConstrueixEntrada(Definicio(10041, nullptr));
}
