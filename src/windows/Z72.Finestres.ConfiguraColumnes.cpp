/*
 * Reads and writes per-user column layouts as small XML documents, checks the SQL condition a
 * layout may carry, and runs the window where the user edits both. There are two kinds of layout,
 * one for the search window and one for global editing; the second also has a fixed-column count
 * and a row condition. The window is built empty by its constructor, filled from its options in
 * FormCreate, edited through two grids, and saved by BotoINTClick, which goes through the same
 * Grava functions that other callers use. The visible-fields grid is the working copy of the
 * layout: column 0 holds the field name, the last row is a closing row and not a field, and
 * fNumCampsFixes counts the fixed rows at its top. Changes to fPosicio go through CanviaPosicio,
 * so that the buttons follow the control in use.
 */
#include "Z72.Finestres.ConfiguraColumnes.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFrame>
#include <QKeyEvent>
#include <QTableView>

namespace {

// Lets callers pass null to mean the main thread's context. The result is still null when the main
// thread has none, so the readers test it before use.
tZ72DadesDeThread* Context(tZ72DadesDeThread* parDadesDeThread)
{
    return parDadesDeThread ? parDadesDeThread : GLOB().ThreadPrincipal.get();
}

// Bounds-checked access to a table definition: a null context, a negative number (table not found)
// or one past the end gives null. The pointer aims into the context's own list and is not to be
// deleted.
const tZ72DefTaula* DefTaula(tZ72DadesDeThread* parContext, int parNumTaula)
{
    if (!parContext || parNumTaula < 0 || parNumTaula >= int(parContext->Taules.size()))
        return nullptr;
    return &parContext->Taules[size_t(parNumTaula)];
}

QDomElement FillDirecte(const QDomElement& parPare, const QString& parNom)
{
    return parPare.firstChildElement(parNom);
}

// A missing child yields an empty string, because Qt gives a null element whose text is empty.
// Readers therefore can't tell an absent element from an empty one, and treat both as "not set".
QString TextFill(const QDomElement& parPare, const QString& parNom)
{
    return FillDirecte(parPare, parNom).text();
}

// The text goes in as a text node, so characters such as < or & in a condition are escaped when
// the document is written and come back unchanged.
void AfegeixText(QDomDocument& parDoc, QDomElement& parPare, const QString& parNom, const QString& parText)
{
    QDomElement e = parDoc.createElement(parNom);
    e.appendChild(parDoc.createTextNode(parText));
    parPare.appendChild(e);
}

// The document of one layout, when stored and of a readable version.
bool LlegeixArrel(const QString& parIdent, const QString& parArrel, tZ72DadesDeThread* parContext,
                  QDomElement& parElement, std::unique_ptr<QDomDocument>& parDoc)
{
    if (!parContext)
        return false;
    // The scope depends on the table, but only the identifier is at hand here, so the table name
    // is cut out as what follows the first colon. Without a colon indexOf gives -1 and the whole
    // identifier is used.
    const quint8 ambit = AmbitConfiguracioColumnes(parIdent.mid(parIdent.indexOf(u':') + 1), parContext);
    if (!LlegeixConfiguracioXML(ambit, parIdent, parContext->LUsuari(), parContext, parDoc) || !parDoc)
        return false;
    // The root goes back together with its document; callers keep both while they walk the tree. A
    // root with another name, or no root at all, counts as no layout stored.
    parElement = parDoc->documentElement();
    if (parElement.tagName() != parArrel)
        return false;
    return VersioConfiguracioColumnesValida(TextFill(parElement, QStringLiteral("version")));
}

// The colour of a table's title and frames, as the screen takes it.
constexpr TColor ColorDisponibleNoVisible = 358917;  // red 5, green 122, blue 5
constexpr TColor ColorDisponibleJaVisible = 234;     // red 234

}  // namespace

// ---- Stored layouts -------------------------------------------------------------------------

bool VersioConfiguracioColumnesValida(const QString& parVersio)
{
    // An empty version or one later than the program's own is refused, and the reader then answers
    // with defaults instead of half understanding a newer layout. The comparison is by text, not
    // by number, so version strings must keep an order that holds character by character.
    return !parVersio.isEmpty() && parVersio <= QLatin1String(VersioConfiguracioColumnes);
}

// Readers and writers both take the scope from here, so a layout is looked for where it was saved.
// Only a known table whose database type is not tZ72BD_Empresa gets 2; an unknown table falls into
// 4 with the rest.
quint8 AmbitConfiguracioColumnes(const QString& parNomTaula, tZ72DadesDeThread* parDadesDeThread)
{
    tZ72DadesDeThread* ctx = Context(parDadesDeThread);
    const tZ72DefTaula* def = ctx ? DefTaula(ctx, ctx->QuinaTaulaEs(parNomTaula)) : nullptr;
    if (def && def->TipusBaseDades != tZ72BD_Empresa)
        return 2;
    return 4;
}

bool LlegeixConfiguracioBusca(const QString& parNomTaula, tZ72ConfiguracioBusca& parConfiguracio,
                              tZ72DadesDeThread* parDadesDeThread)
{
    // The output is reset before anything can fail, so on a false answer the caller holds a
    // default layout and not remains of an earlier one.
    parConfiguracio = tZ72ConfiguracioBusca();
    std::unique_ptr<QDomDocument> doc;
    QDomElement arrel;
    if (!LlegeixArrel(QLatin1String(PrefixConfiguracioBusca) + parNomTaula, QStringLiteral("cfg_busca"),
                      Context(parDadesDeThread), arrel, doc))
        return false;
    // When "columnas" is missing this is a null element, its first child is null too, and the loop
    // runs zero times: the result is a valid layout with no extra fields.
    const QDomElement columnes = FillDirecte(arrel, QStringLiteral("columnas"));
    for (QDomElement c = columnes.firstChildElement(QStringLiteral("columna")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("columna"))) {
        const QString camp = TextFill(c, QStringLiteral("campo")).trimmed().toUpper();
        if (!camp.isEmpty())
            parConfiguracio.Camps << camp;
    }
    // Only an exact "S" turns the images on. The writer leaves the element out when they are off,
    // so absence means no.
    parConfiguracio.MostrarImatges = TextFill(arrel, QStringLiteral("mostrar_imagenes")) == QLatin1String("S");
    return true;
}

void GravaConfiguracioBusca(const QString& parNomTaula, const tZ72ConfiguracioBusca& parConfiguracio,
                            tZ72DadesDeThread* parDadesDeThread)
{
    tZ72DadesDeThread* ctx = Context(parDadesDeThread);
    QDomDocument doc;
    PreparaDocumentXML(doc);
    // An empty configuration leaves the document without a root. Read back, such a document fails
    // the root-name check in LlegeixArrel, so the table returns to its default search columns.
    if (!parConfiguracio.EsBuida()) {
        QDomElement arrel = doc.createElement(QStringLiteral("cfg_busca"));
        doc.appendChild(arrel);
        AfegeixText(doc, arrel, QStringLiteral("version"), QLatin1String(VersioConfiguracioColumnes));
        QDomElement columnes = doc.createElement(QStringLiteral("columnas"));
        arrel.appendChild(columnes);
        for (const QString& camp : parConfiguracio.Camps) {
            QDomElement c = doc.createElement(QStringLiteral("columna"));
            AfegeixText(doc, c, QStringLiteral("campo"), camp.toUpper());
            columnes.appendChild(c);
        }
        if (parConfiguracio.MostrarImatges)
            AfegeixText(doc, arrel, QStringLiteral("mostrar_imagenes"), QStringLiteral("S"));
    }
    GravaConfiguracioXML(AmbitConfiguracioColumnes(parNomTaula, ctx), QLatin1String(PrefixConfiguracioBusca) + parNomTaula,
                         ctx->LUsuari(), ctx, doc);
}

bool LlegeixConfiguracioEdGlo(const QString& parNomTaula, tZ72ConfiguracioEdGlo& parConfiguracio,
                              tZ72DadesDeThread* parDadesDeThread)
{
    parConfiguracio = tZ72ConfiguracioEdGlo();
    std::unique_ptr<QDomDocument> doc;
    QDomElement arrel;
    if (!LlegeixArrel(QLatin1String(PrefixConfiguracioEdGlo) + parNomTaula, QStringLiteral("cfg_edglo"),
                      Context(parDadesDeThread), arrel, doc))
        return false;
    const QDomElement columnes = FillDirecte(arrel, QStringLiteral("columnas"));
    for (QDomElement c = columnes.firstChildElement(QStringLiteral("columna")); !c.isNull();
         c = c.nextSiblingElement(QStringLiteral("columna"))) {
        tZ72ColumnaEdGlo col;
        col.Camp = TextFill(c, QStringLiteral("campo")).trimmed().toUpper();
        bool ok = false;
        const int ample = TextFill(c, QStringLiteral("ancho")).trimmed().toInt(&ok);
        // Width 0 stands for "no width stored". A text of "120" gives 120, while "abc", "-5" or a
        // missing element give 0; the column itself is kept in all these cases.
        col.Ample = ok && ample > 0 ? ample : 0;
        if (!col.Camp.isEmpty())
            parConfiguracio.Columnes << col;
    }
    bool ok = false;
    const int fixes = TextFill(arrel, QStringLiteral("columnas_fijas")).trimmed().toInt(&ok);
    // A missing, non-numeric or negative count leaves the value of a fresh configuration, so the
    // caller can tell "nothing stored" from a stored 0.
    if (ok && fixes >= 0)
        parConfiguracio.ColumnesFixes = fixes;
    parConfiguracio.Condicio = TextFill(arrel, QStringLiteral("condicion"));
    return true;
}

// Unlike the search layout, this one gets a root and a version even when nothing differs from the
// defaults. What equals the default is left out piece by piece: no column list, no width, no fixed
// count, no condition.
void GravaConfiguracioEdGlo(const QString& parNomTaula, const tZ72ConfiguracioEdGlo& parConfiguracio,
                            tZ72DadesDeThread* parDadesDeThread)
{
    tZ72DadesDeThread* ctx = Context(parDadesDeThread);
    QDomDocument doc;
    PreparaDocumentXML(doc);
    QDomElement arrel = doc.createElement(QStringLiteral("cfg_edglo"));
    doc.appendChild(arrel);
    AfegeixText(doc, arrel, QStringLiteral("version"), QLatin1String(VersioConfiguracioColumnes));
    if (!parConfiguracio.Columnes.isEmpty()) {
        QDomElement columnes = doc.createElement(QStringLiteral("columnas"));
        arrel.appendChild(columnes);
        for (const tZ72ColumnaEdGlo& col : parConfiguracio.Columnes) {
            QDomElement c = doc.createElement(QStringLiteral("columna"));
            AfegeixText(doc, c, QStringLiteral("campo"), col.Camp.toUpper());
            if (col.Ample > 0)
                AfegeixText(doc, c, QStringLiteral("ancho"), QString::number(col.Ample));
            columnes.appendChild(c);
        }
    }
    // The count is stored only when it differs from the one derived from the primary key. With a
    // default of 2, a choice of 3 is written and a choice of 2 is not, so such a layout keeps
    // following the table definition.
    if (parConfiguracio.ColumnesFixes >= 0 &&
        parConfiguracio.ColumnesFixes != DonaNumCampsFixosPerDefecte(ctx->QuinaTaulaEs(parNomTaula), ctx))
        AfegeixText(doc, arrel, QStringLiteral("columnas_fijas"), QString::number(parConfiguracio.ColumnesFixes));
    if (!parConfiguracio.Condicio.trimmed().isEmpty())
        AfegeixText(doc, arrel, QStringLiteral("condicion"), ConverteixDatesSQL(parConfiguracio.Condicio));
    GravaConfiguracioXML(AmbitConfiguracioColumnes(parNomTaula, ctx), QLatin1String(PrefixConfiguracioEdGlo) + parNomTaula,
                         ctx->LUsuari(), ctx, doc);
}

// By default the fixed columns are as many as the primary-key fields, with one exception: a single
// key field gives 2, so one more column stays beside the code. Thus 0 key fields give 0, 1 gives
// 2, and 3 give 3. An unknown table gives 2.
int DonaNumCampsFixosPerDefecte(int parNumTaula, tZ72DadesDeThread* parDadesDeThread)
{
    const tZ72DefTaula* def = DefTaula(Context(parDadesDeThread), parNumTaula);
    if (!def)
        return 2;
    int n = 0;
    for (int i = 0; i < def->DefCamps.Count(); ++i) {
        const tZ72DefinicioCamp* camp = def->DefCamps.Items(i);
        if (camp && (camp->Constraints == tcPrimarykey || camp->Constraints == tcPrimaryKeyGenerator))
            ++n;
    }
    return n == 1 ? 2 : n;
}

// Walks the text once, remembering whether it is inside quotes, and accepts it only if it stays
// one expression. A semicolon or comment mark counts only outside quotes: name = 'a;b--c' passes,
// while name = 'a'; x does not. An empty text passes.
bool EsExpressioSQLUnica(const QString& parExpressio)
{
    QChar cometa;  // the quote that opened the literal or quoted name we are in
    for (qsizetype i = 0; i < parExpressio.size(); ++i) {
        const QChar c = parExpressio.at(i);
        // A backslash escapes quotes on some engines: the literal would end elsewhere there.
        if (c == u'\\')
            return false;
        if (!cometa.isNull()) {
            // Only the quote that opened the literal can close it, so "it's" is one quoted name.
            // In 'it''s' the second quote is followed by its twin, both are skipped, and the
            // literal goes on to the last quote.
            if (c == cometa) {
                // A doubled quote stays inside the literal.
                if (i + 1 < parExpressio.size() && parExpressio.at(i + 1) == cometa)
                    ++i;
                else
                    cometa = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            cometa = c;
            continue;
        }
        if (c == u';')
            return false;
        // Looks one character ahead for the two-character comment marks; at the last character the
        // lookahead is a null QChar and matches none of them. A lone minus, slash or asterisk
        // stays valid arithmetic.
        const QChar seguent = i + 1 < parExpressio.size() ? parExpressio.at(i + 1) : QChar();
        if ((c == u'-' && seguent == u'-') || (c == u'/' && seguent == u'*') || (c == u'*' && seguent == u'/') ||
            c == u'#')
            return false;
    }
    // Text that ends inside an open quote is refused, since it would swallow whatever SQL is put
    // after it.
    return cometa.isNull();
}

// Gathers what the expression reader needs to know about the table, its field names and the SQL
// engine of its connection, and leaves the parsing to LlegeixExpressioUsuari. An unknown table or
// one without a connection comes back as an error result naming the table, with no exception
// thrown.
tZ72ExpressioUsuari LlegeixCondicioTaula(const QString& parNomTaula, const QString& parCondicio,
                                         tZ72DadesDeThread* parDadesDeThread, const QString& parPrefix,
                                         const std::function<QString(const tZ72DefinicioCamp&)>& parColumna)
{
    tZ72DadesDeThread* ctx = Context(parDadesDeThread);
    const int numTaula = ctx ? ctx->QuinaTaulaEs(parNomTaula) : -1;
    dal::Connection* connexio = numTaula >= 0 ? ctx->QuinaConnexioEs(numTaula) : nullptr;
    if (!connexio) {
        tZ72ExpressioUsuari r;
        r.Paraula = parNomTaula;
        r.Error = QStringLiteral("Tabla no reconocida: ") + parNomTaula;
        return r;
    }
    const tZ72DefinicioCamps& camps = ctx->Taules[size_t(numTaula)].DefCamps;
    QStringList noms;
    for (int i = 0; i < camps.Count(); ++i) {
        if (camps.Items(i))
            noms << camps.Items(i)->NomCamp;
    }
    std::function<QString(const QString&)> columna;
    if (parColumna) {
        // Turns the caller's callback, which wants a field definition, into one that takes a name;
        // a name with no definition is returned as it is. It captures by reference, so it must not
        // be kept beyond this call.
        columna = [&camps, &parColumna](const QString& nom) {
            const int i = camps.IndexOf(nom);
            return i >= 0 && camps.Items(i) ? parColumna(*camps.Items(i)) : nom;
        };
    }
    return LlegeixExpressioUsuari(parCondicio, noms, connexio->engine(), parPrefix, columna);
}

// Checks in two steps: the condition must first parse against the table's fields, then the
// database must accept it in a query limited to one row. Whether any row matches is irrelevant.
// parMotiu may be null and is written only on refusal.
bool CondicioColumnesValida(const QString& parNomTaula, const QString& parCondicio,
                            tZ72DadesDeThread* parDadesDeThread, QString* parMotiu)
{
    auto refusa = [&](const QString& m) {
        if (parMotiu)
            *parMotiu = m;
        return false;
    };
    const tZ72ExpressioUsuari e = LlegeixCondicioTaula(parNomTaula, parCondicio, parDadesDeThread);
    if (!e.Ok)
        return refusa(e.Error);
    // From here on the table number and the connection are used without checks: a parse that
    // succeeded means LlegeixCondicioTaula found both with this same context.
    tZ72DadesDeThread* ctx = Context(parDadesDeThread);
    const int numTaula = ctx->QuinaTaulaEs(parNomTaula);
    dal::Connection* connexio = ctx->QuinaConnexioEs(numTaula);
    // Without an open connection the condition can't be tried, so it is refused with an empty
    // reason; BotoINTClick then shows its general message alone.
    if (!connexio->Connected())
        return refusa(QString());
    dal::Query q(*connexio, QStringLiteral("SELECT * FROM ") + ctx->Taules[size_t(numTaula)].Nom +
                                QStringLiteral(" WHERE ") + e.SQL + QStringLiteral(" {LIMIT(1)}"));
    bool ok = q.Prepare();
    // The values of the condition travel as parameters, apart from the SQL text. The loop stops at
    // the first one refused and the query is then not opened, so LastError still tells of that
    // failure.
    for (auto it = e.Parametres.constBegin(); ok && it != e.Parametres.constEnd(); ++it)
        ok = q.SetParam(it.key(), it.value());
    if (!ok || !q.Open())
        return refusa(q.LastError().message);
    return true;
}

// ---- The window -----------------------------------------------------------------------------

namespace {
// Private message the window posts to itself when the selected cell of the visible grid changes;
// event() answers it by refreshing the buttons.
constexpr int WM_CFGColCeldaSeleccionada = 1801;
}

// Creates and wires the controls without touching the table, which is not known until FormCreate
// reads the options. The callbacks capture this and read the members when they fire, so they see
// the state of that moment.
TZ72FinestraCFGCol::TZ72FinestraCFGCol(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCFGCol"));
    setProperty("HelpContext", 23330);
    PosaTag(Titol, 1850);
    Titol->SetCaption(QStringLiteral("Configurar Búsqueda/Edición Global"));

    // Both lists share one shape, field name in column 0 and title in column 1, so rows can be
    // copied between them cell by cell. The filter goes on the grid's site because eventFilter
    // recognises a grid by the site that gets the focus and the keys.
    auto creaLlista = [this](const QString& nom, const QRect& r) {
        auto* g = new tZ72StringGrid(this);
        g->setObjectName(nom);
        g->setGeometry(r);
        g->SetColCount(2);
        g->SetRowCount(0);
        g->SetDefaultRowHeight(20);
        g->SetOpcions(toGrid_MostraLiniesV | toGrid_CursorLineaEntera | toGrid_MultiSelect | toGrid_MostraLiniesH |
                      toGrid_ClickCeldaActivaEntraAEditor);
        g->SetTabStopDeSite(false);
        g->Site()->installEventFilter(this);
        return g;
    };
    LReixaCampsDisponibles = new tZ72Label(this);
    PosaTag(LReixaCampsDisponibles, 1851);
    LReixaCampsDisponibles->SetCaption(QStringLiteral("Campos &Disponibles"));
    LReixaCampsDisponibles->move(24, 76);
    LReixaCampsVisibles = new tZ72Label(this);
    PosaTag(LReixaCampsVisibles, 1852);
    LReixaCampsVisibles->SetCaption(QStringLiteral("Campos &Visibles"));
    LReixaCampsVisibles->move(450, 100);
    for (tZ72Label* l : {LReixaCampsDisponibles, LReixaCampsVisibles}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    ReixaCampsDisponibles = creaLlista(QStringLiteral("ReixaCampsDisponibles"), QRect(24, 96, 380, 336));
    ReixaCampsVisibles = creaLlista(QStringLiteral("ReixaCampsVisibles"), QRect(450, 120, 305, 312));

    BotoMouDreta = new tZ72SpeedButton(this);
    BotoMouDreta->setObjectName(QStringLiteral("BotoMouDreta"));
    BotoMouDreta->SetTipusImatge(tBotoSiguiente);
    BotoMouDreta->setGeometry(413, 220, 28, 28);
    BotoMouEsquerra = new tZ72SpeedButton(this);
    BotoMouEsquerra->setObjectName(QStringLiteral("BotoMouEsquerra"));
    BotoMouEsquerra->SetTipusImatge(tBotoAnterior);
    BotoMouEsquerra->setGeometry(413, 256, 28, 28);

    LineaIndicadora = new QFrame(this);
    LineaIndicadora->setObjectName(QStringLiteral("LineaIndicadora"));
    LineaIndicadora->setStyleSheet(QStringLiteral("background: black;"));
    LineaIndicadora->setFixedHeight(2);
    LineaIndicadora->hide();

    CheckImatges = new tZ72CheckBox(this);
    CheckImatges->setObjectName(QStringLiteral("CheckImatges"));
    PosaTag(CheckImatges, 1864);
    CheckImatges->SetCaption(QStringLiteral("Imagenes"));
    CheckImatges->ItemFitxerValorChecked = QStringLiteral("S");
    CheckImatges->ItemFitxerValorNoChecked = QStringLiteral("N");
    CheckImatges->setGeometry(450, 96, 200, 20);

    MarcCondicions = new tZ72Marc(this);
    MarcCondicions->setObjectName(QStringLiteral("MarcCondicions"));
    PosaTag(MarcCondicions, 1862);
    MarcCondicions->SetCaption(QStringLiteral("Registros Visibles"));
    MarcCondicions->setGeometry(24, 440, 731, 52);
    LCondicions = new tZ72Label(this);
    PosaTag(LCondicions, 1861);
    LCondicions->SetCaption(QStringLiteral("&Condición"));
    LCondicions->move(36, 462);
    Condicions = new tZ72Edit(this);
    Condicions->setObjectName(QStringLiteral("Condicions"));
    Condicions->setGeometry(120, 458, 620, 24);
    Condicions->installEventFilter(this);
    LCondicions->setBuddy(Condicions);

    ReixaCampsDisponibles->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int fila,
                                                           tZ72GridPropietatsCelda& p) {
        p.Visible = true;
        if (col == 0) {
            p.TitolText = Idioma().LlegeixText(1854);
            p.Longitud = 10;
        } else {
            p.TitolText = Idioma().LlegeixText(1855);
            p.AmpladaAutomatica = true;
        }
        if (fila >= 0 && fila < ReixaCampsDisponibles->RowCount()) {
            // The colour tells whether the field is already among the visible ones. It is worked
            // out from the other grid at paint time, so any change there needs PintaFiles to
            // repaint this list as well.
            const bool jaVisible = CampsVisibles().contains(ReixaCampsDisponibles->Cells(0, fila), Qt::CaseInsensitive);
            p.ColorFons = DonaColorClar(jaVisible ? ColorDisponibleJaVisible : ColorDisponibleNoVisible);
        }
    };
    ReixaCampsVisibles->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int fila,
                                                        tZ72GridPropietatsCelda& p) {
        if (col == 0) {
            // The field name is kept in a hidden column: the user sees the title, while saving,
            // comparing and colouring go by the name.
            p.Visible = false;
            p.AmpladaPixelsForcada = -1000;
        } else {
            p.Visible = true;
            p.TitolText = Idioma().LlegeixText(1856);
            p.AmpladaAutomatica = true;
        }
        // The blank row waiting for a field is the current row, has no name and is not the closing
        // row, which is nameless too. It goes without the background colour so that it stands out
        // as the place being filled.
        const bool insercio = fEstaEnInsercio && fila == ReixaCampsVisibles->Row() &&
                              ReixaCampsVisibles->Cells(0, fila).isEmpty() && fila != UltimaFilaVisible();
        if (fila >= 0 && !insercio)
            p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
        // With fNumCampsFixes at 2, rows 0 and 1 are shown in bold; the fixed fields are the first
        // rows of the list and have no mark of their own.
        if (fila >= 0 && fila < fNumCampsFixes) {
            p.FontName = QStringLiteral("Arial");
            p.FontSize = 9;
            p.FontStyle = fsBold;
        }
    };
    ReixaCampsVisibles->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        // Posted and not called directly, so the buttons are worked out after the grid has
        // finished its own change of selection. Qt takes ownership of the posted event.
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_CFGColCeldaSeleccionada));
    };
    ReixaCampsVisibles->OnCellDblClick = [this](tZ72GridAbstracte*, int, int fila, Qt::MouseButton, Qt::KeyboardModifiers) {
        if (fEstaEnInsercio)
            AfegeixCampsSeleccionats(fila);
    };
    ReixaCampsDisponibles->OnEnter = [this](tZ72StringGrid*) { CanviaPosicio(poDisponibles); };
    ReixaCampsVisibles->OnEnter = [this](tZ72StringGrid*) { CanviaPosicio(poVisibles); };
    ReixaCampsDisponibles->OnExit = [this](tZ72StringGrid*) {
        // Leaving this list without choosing a field abandons the insertion and removes its blank
        // row. Code that adds a field must therefore do so before it moves the focus elsewhere.
        if (fEstaEnInsercio)
            CancelaInsercio();
        for (int r = 0; r < ReixaCampsDisponibles->RowCount(); ++r)
            ReixaCampsDisponibles->SeleccionaFila(r, false);
    };
    ReixaCampsVisibles->OnExit = [this](tZ72StringGrid*) {
        for (int r = 0; r < ReixaCampsVisibles->RowCount(); ++r)
            ReixaCampsVisibles->SeleccionaFila(r, false);
    };
    ReixaCampsVisibles->OnMouseLeave = [this](tZ72StringGrid*) {
        LineaIndicadora->hide();
        CanviaPosicio(fPosicio);
    };

    connect(BotoMouDreta, &QAbstractButton::clicked, this, [this] {
        // During an insertion the target is the blank row, which is the current one. Otherwise
        // RowCount is passed on purpose: it is past the end, and AfegeixCampsSeleccionats turns it
        // into the place just before the closing row.
        AfegeixCampsSeleccionats(fEstaEnInsercio ? ReixaCampsVisibles->Row() : ReixaCampsVisibles->RowCount());
    });
    connect(BotoMouEsquerra, &QAbstractButton::clicked, this, [this] { EsborraCampsSeleccionats(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { EsborraCampsSeleccionats(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { InsereixFila(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { CampsInicials(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { CanviaCampFix(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] {
        if (fPosicio == poBotons) {
            ReixaCampsVisibles->SetFocus();
            // Goes to the first field that is not fixed: with 2 fixed fields, row 2. When there
            // are no others the minimum picks the closing row, so the row number stays valid.
            ReixaCampsVisibles->SetRow(qMin(fNumCampsFixes, UltimaFilaVisible()));
        }
    });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] {
        CanviaPosicio(poBotons);
        BotoINT->setFocus();
    });
    BotoINT->installEventFilter(this);
}

// Order matters here: the kind of layout and the table come from the options first, the definition
// is checked next because the two fill methods index the tables without checks, and the image box
// is settled last, since filling the visible list may tick it. Missing options or an unknown table
// throw an Exception.
void TZ72FinestraCFGCol::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(797, 558);
    setMinimumSize(797, 454);
    setMaximumWidth(797);
    fEstaEnInsercio = false;
    fPosicio = poBotons;

    if (Opcions.Count() == 0)
        throw Exception(QStringLiteral("No se ha indicado la tabla"));
    // Any value other than "edglo", including none, means a search layout.
    fTipusConfiguracio =
        Opcions.fBuscaValorOpcio(QStringLiteral("tipusconfig")).toString().compare(QLatin1String("edglo"), Qt::CaseInsensitive) == 0
            ? kConfigEdGlo
            : kConfigBusca;
    fNomTaula = Opcions.fBuscaValorOpcio(QStringLiteral("taula")).toString().trimmed();
    tZ72DadesDeThread* ctx = GLOB().ThreadPrincipal.get();
    fNumTaula = ctx->QuinaTaulaEs(fNomTaula);
    fNumCampsFixes = Opcions.fBuscaValorOpcio(QStringLiteral("campsfixes")).toString().toInt();
    if (Opcions.ExisteixOpcio(QStringLiteral("condicions")))
        Condicions->setText(Opcions.fBuscaValorOpcio(QStringLiteral("condicions")).toString());

    const bool edGlo = fTipusConfiguracio == kConfigEdGlo;
    for (QWidget* w : {static_cast<QWidget*>(MarcCondicions), static_cast<QWidget*>(LCondicions),
                       static_cast<QWidget*>(Condicions)})
        w->setVisible(edGlo);
    if (edGlo) {
        PosaTag(Titol, 1860);
        Titol->SetCaption(Idioma().LlegeixText(1860));
    } else {
        // A search layout has no condition, so the grids take over its space. The visible grid
        // starts 24 pixels lower than the other (120 against 96), so it gets 380 - 24 = 356 and
        // both end at 476.
        ReixaCampsDisponibles->resize(ReixaCampsDisponibles->width(), 380);
        ReixaCampsVisibles->resize(ReixaCampsVisibles->width(), 380 - (ReixaCampsVisibles->y() - ReixaCampsDisponibles->y()));
    }

    const tZ72DefTaula* def = DefTaula(ctx, fNumTaula);
    if (!def)
        throw Exception(QStringLiteral("Tabla no reconocida : ") + fNomTaula);
    // From here on the name is spelled as in the definition, so the layout is saved under the same
    // identifier however the caller wrote it.
    fNomTaula = def->Nom;
    ReixaCampsDisponibles->SetColor(def->Color);
    ReixaCampsVisibles->SetColor(def->Color);
    MarcCondicions->SetColorMarc(def->Color);
    const QString estilColor = QStringLiteral("color: %1;").arg(QColorGrid(def->Color).name());
    for (tZ72Label* l : {LReixaCampsDisponibles, LReixaCampsVisibles, Titol})
        l->setStyleSheet(estilColor);
    setWindowTitle(Idioma().LlegeixText(1801) + Idioma().LlegeixText(def->TitolFitxeriCamps));

    OmpleCampsDisponibles();
    OmpleCampsVisibles();

    const bool imatges = PermetImatges();
    CheckImatges->setVisible(imatges);
    if (!imatges) {
        // Without the image box the grid grows upward into its place and keeps its lower edge.
        // QRect's bottom is the last pixel inside, hence the + 1: in global editing 431 - 96 + 1 =
        // 336, the height of the other grid.
        const int baix = ReixaCampsVisibles->geometry().bottom();
        ReixaCampsVisibles->setGeometry(ReixaCampsVisibles->x(), ReixaCampsDisponibles->y(), ReixaCampsVisibles->width(),
                                        baix - ReixaCampsDisponibles->y() + 1);
        LReixaCampsVisibles->move(LReixaCampsVisibles->x(), LReixaCampsDisponibles->y() - 20);
    }
    LReixaCampsDisponibles->move(LReixaCampsDisponibles->x(), ReixaCampsDisponibles->y() - 20);
    BotoINT->setFocus();
    CanviaPosicio(poBotons);
}

// Images need three things: a search layout, a table of this list, and the feature switched on for
// the main context. The setting is asked for last, once the first two hold.
bool TZ72FinestraCFGCol::PermetImatges() const
{
    static const QStringList taules{QStringLiteral("KDART"), QStringLiteral("KDCLI"), QStringLiteral("KDMCB"),
                                    QStringLiteral("KDPCL"), QStringLiteral("KDPRO"), QStringLiteral("KDSEC"),
                                    QStringLiteral("KDVEN"), QStringLiteral("WBTRA"), QStringLiteral("WBEMP")};
    if (fTipusConfiguracio != kConfigBusca || !taules.contains(fNomTaula.toUpper()))
        return false;
    return GLOB().ImatgesiAnexosActivat(GLOB().ThreadPrincipal.get());
}

void TZ72FinestraCFGCol::OmpleCampsDisponibles()
{
    tZ72DadesDeThread* ctx = GLOB().ThreadPrincipal.get();
    const tZ72DefTaula& def = ctx->Taules[size_t(fNumTaula)];
    dal::Connection* connexio = ctx->QuinaConnexioEs(fNumTaula);
    QStringList noms;
    if (connexio && connexio->Connected()) {
        // The names come from the table as it is in the database, so columns unknown to the
        // definition are offered too. If there is no connection or the query fails, the list falls
        // back to the definition below.
        dal::Query q(*connexio, QStringLiteral("SELECT * FROM ") + def.Nom + QStringLiteral(" {LIMIT(1)}"));
        if (q.Open())
            for (int i = 0; i < q.FieldCount(); ++i)
                noms << q.FieldName(i).trimmed().toUpper();
    }
    if (noms.isEmpty())
        for (int i = 0; i < def.DefCamps.Count(); ++i)
            if (def.DefCamps.Items(i))
                noms << def.DefCamps.Items(i)->NomCamp.toUpper();
    ReixaCampsDisponibles->BeginUpdate();
    ReixaCampsDisponibles->SetRowCount(0);
    int fila = 0;
    for (int pos = 0; pos < noms.size(); ++pos) {
        const int idx = def.DefCamps.IndexOf(noms.at(pos));
        // Fields whose access is d_No are not offered. A name missing from the definition has no
        // access mark and is kept. The skip leaves fila behind while pos goes on, which keeps the
        // titles below in step.
        if (idx >= 0 && def.DefCamps.Items(idx) && def.DefCamps.Items(idx)->Acces == d_No)
            continue;
        ReixaCampsDisponibles->SetRowCount(fila + 1);
        ReixaCampsDisponibles->SetCells(0, fila, noms.at(pos));
        const bool extra = def.DefCamps.PotTenirCampsExtra && pos >= def.DefCamps.NumCampsNoExtra;
        // Titles are consecutive texts after the table's own title: position 0 takes
        // TitolFitxeriCamps + 1, position 1 the next one. They go by pos, not by fila, so a hidden
        // field doesn't shift them. Extra fields get an empty title, and their name is used once
        // they are made visible.
        ReixaCampsDisponibles->SetCells(1, fila, extra ? QString() : Idioma().LlegeixText(def.TitolFitxeriCamps + pos + 1));
        ++fila;
    }
    ReixaCampsDisponibles->EndUpdate();
}

void TZ72FinestraCFGCol::OmpleCampsVisibles()
{
    const tZ72DefTaula& def = GLOB().ThreadPrincipal->Taules[size_t(fNumTaula)];
    ReixaCampsVisibles->BeginUpdate();
    ReixaCampsVisibles->SetRowCount(0);
    int fila = 0;
    // The fields arrive as options camp1, camp2 and so on, and the first missing or blank one ends
    // the list, so the caller must number them without gaps.
    for (int n = 1;; ++n) {
        const QString camp = Opcions.fBuscaValorOpcio(QStringLiteral("camp") + QString::number(n)).toString().trimmed();
        if (camp.isEmpty())
            break;
        if (camp == QLatin1String("*IMAGEN*")) {
            CheckImatges->SetChecked(true);
            // The image column becomes the tick box and not a row, so it must leave the fixed
            // count too: with *IMAGEN* and two fields and campsfixes at 3, two rows are left and
            // the count falls to 2. It stops at 0.
            fNumCampsFixes = qMax(0, fNumCampsFixes - 1);
            continue;
        }
        const int idx = def.DefCamps.IndexOf(camp);
        ReixaCampsVisibles->SetRowCount(fila + 1);
        ReixaCampsVisibles->SetCells(0, fila, camp.toUpper());
        // Here the title goes by the field's index in the definition, because the rows follow the
        // layout's order and not the table's. Extra and unknown fields show their name.
        ReixaCampsVisibles->SetCells(1, fila, idx >= 0 && idx < def.DefCamps.NumCampsNoExtra
                                                  ? Idioma().LlegeixText(def.TitolFitxeriCamps + idx + 1)
                                                  : camp.toUpper());
        ++fila;
    }
    ReixaCampsVisibles->EndUpdate();
    AfegeixFilaFinal();
}

// The closing row gives the user a spot to insert after the last field. It must exist whenever the
// list is in use: the other methods take the last row for it and leave it out of moves, deletions
// and saving.
void TZ72FinestraCFGCol::AfegeixFilaFinal()
{
    const int n = ReixaCampsVisibles->RowCount();
    ReixaCampsVisibles->SetRowCount(n + 1);
    ReixaCampsVisibles->SetCells(0, n, QString());
    ReixaCampsVisibles->SetCells(1, n, Idioma().LlegeixText(1857));
}

// Index of the closing row, and so also the number of rows before it: with three fields in rows 0
// to 2 it is 3. Loops over the fields run while r is below it.
int TZ72FinestraCFGCol::UltimaFilaVisible() const { return ReixaCampsVisibles->RowCount() - 1; }

// In a search layout the fixed fields can't be moved or deleted, so the movable rows start after
// them. In global editing the fixed rows can be changed too, and the answer is 0.
int TZ72FinestraCFGCol::PrimeraFilaMobil() const
{
    return fTipusConfiguracio == kConfigBusca ? fNumCampsFixes : 0;
}

QStringList TZ72FinestraCFGCol::CampsVisibles() const
{
    QStringList camps;
    for (int r = 0; r < UltimaFilaVisible(); ++r)
        camps << ReixaCampsVisibles->Cells(0, r);
    return camps;
}

// With nothing selected the current row stands for the selection, so the commands work without
// marking rows first. The rows come in ascending order, which keeps the order of the fields when
// several are added.
QList<int> TZ72FinestraCFGCol::FilesSeleccionades(const tZ72StringGrid* parReixa) const
{
    QList<int> files;
    for (int r = 0; r < parReixa->RowCount(); ++r)
        if (parReixa->EstaFilaSeleccionada(r) || (parReixa->NumFilesSeleccionades() == 0 && r == parReixa->Row()))
            files << r;
    return files;
}

void TZ72FinestraCFGCol::PintaFiles()
{
    ReixaCampsDisponibles->Invalidate();
    ReixaCampsVisibles->Invalidate();
}

// The one way to change fPosicio. It is also called with the present value, just to refresh the
// buttons after the rows or the selection changed.
void TZ72FinestraCFGCol::CanviaPosicio(tPosicio parPosicio)
{
    fPosicio = parPosicio;
    RefrescaBotonsSegonsPosicio();
}

// Works out the buttons from the position, the selection and a pending insertion. It only fills in
// the record; the controls are touched in AplicaModificacions.
void TZ72FinestraCFGCol::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    auto& m = parModificacions;
    for (const tControlsAModificar amagat : {tBotoF2, tBotoF4, tBotoANT, tBotoSIG})
        m[amagat].pVisible = false;
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pTag = 1853;
    m[tBoto2LinB].pVisible = fTipusConfiguracio == kConfigEdGlo;
    m[tBotoINI].pTipusImatge = tBoto_INI_Rectificar;
    m[tBotoFIN].pTipusImatge = tBoto_FIN_Final;

    const QList<int> seleccio = FilesSeleccionades(ReixaCampsVisibles);
    const int final = UltimaFilaVisible();
    bool algunaMobil = false;
    // Two counts because the closing row differs: it can't be deleted, but a field can be inserted
    // before it. In a search layout with 3 fields, 1 of them fixed, rows 1 and 2 can be deleted,
    // while rows 1, 2 and 3 accept an insertion.
    int entreMobilsiFinal = 0;
    for (int r : seleccio) {
        if (r >= PrimeraFilaMobil() && r < final)
            algunaMobil = true;
        if (r >= PrimeraFilaMobil() && r <= final)
            ++entreMobilsiFinal;
    }
    const bool visibles = fPosicio == poVisibles;
    m[tBotoF3].pEnabled = fPosicio == poCondicions;
    m[tBotoINI].pEnabled = fPosicio == poBotons;
    m[tBotoFIN].pEnabled = fPosicio != poBotons && !fEstaEnInsercio;
    m[tBotoSUP].pEnabled = visibles && algunaMobil;
    m[tBotoINS].pEnabled = visibles && entreMobilsiFinal == 1 && seleccio.size() == 1;
    m[tBoto2LinA].pEnabled = fPosicio != poCondicions;
    m[tBoto2LinB].pEnabled = visibles;
    // The caption follows what CanviaCampFix would do on the current row: one text for a row
    // outside the fixed block, the other for a fixed row.
    m[tBoto2LinB].pTag = visibles && ReixaCampsVisibles->Row() >= fNumCampsFixes ? 1858 : 1859;
}

void TZ72FinestraCFGCol::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::AplicaModificacions(parModificacions);
    if (BotoMouDreta) {
        // Each arrow works only while its source list is in use. FormKeyDown checks this same
        // state before it clicks for the keyboard.
        BotoMouDreta->setEnabled(fPosicio == poDisponibles);
        BotoMouEsquerra->setEnabled(fPosicio == poVisibles);
    }
}

// Copies the selected fields to consecutive rows from parFila; a target out of range means before
// the closing row. During an insertion the first field fills the blank row and the rest get new
// rows: with A, blank, B and the fields X and Y, X takes row 1, Y is inserted at row 2, and the
// list reads A, X, Y, B.
void TZ72FinestraCFGCol::AfegeixCampsSeleccionats(int parFila)
{
    const QList<int> origen = FilesSeleccionades(ReixaCampsDisponibles);
    int desti = parFila;
    ReixaCampsVisibles->BeginUpdate();
    for (int r : origen) {
        if (r < 0 || r >= ReixaCampsDisponibles->RowCount())
            continue;
        if (desti < 0 || desti >= ReixaCampsVisibles->RowCount())
            desti = UltimaFilaVisible();
        // Must be tested before the flag is cleared: only the first field of a pending insertion
        // has a row waiting for it.
        if (!fEstaEnInsercio)
            ReixaCampsVisibles->InsertaFila(desti);
        fEstaEnInsercio = false;
        const QString nom = ReixaCampsDisponibles->Cells(0, r);
        const QString titol = ReixaCampsDisponibles->Cells(1, r);
        ReixaCampsVisibles->SetCells(0, desti, nom);
        ReixaCampsVisibles->SetCells(1, desti, titol.isEmpty() ? nom : titol);
        if (desti < UltimaFilaVisible())
            ++desti;
    }
    fEstaEnInsercio = false;
    ReixaCampsVisibles->EndUpdate();
    PintaFiles();
    CanviaPosicio(fPosicio);
}

void TZ72FinestraCFGCol::EsborraCampsSeleccionats()
{
    QList<int> files;
    for (int r : FilesSeleccionades(ReixaCampsVisibles))
        if (r >= PrimeraFilaMobil() && r < UltimaFilaVisible())
            files << r;
    // Deleted from the bottom up, so that removing one row doesn't renumber those still to go: for
    // rows 2 and 4, row 4 goes first and row 2 is still row 2.
    std::sort(files.begin(), files.end(), std::greater<int>());
    for (int r : files) {
        ReixaCampsVisibles->SeleccionaFila(r, false);
        ReixaCampsVisibles->EsborraFiles(r);
        // Only global editing gets here with a fixed row. The fixed block loses one, or the next
        // field would become fixed in its place.
        if (r < fNumCampsFixes)
            --fNumCampsFixes;
    }
    PintaFiles();
    CanviaPosicio(fPosicio);
}

void TZ72FinestraCFGCol::InsereixFila()
{
    const int fila = qBound(0, ReixaCampsVisibles->Row(), UltimaFilaVisible());
    // In global editing a row put inside the fixed block, or right at its edge, joins it: with 2
    // fixed rows, inserting at row 0, 1 or 2 makes 3.
    if (fTipusConfiguracio == kConfigEdGlo && fila <= fNumCampsFixes)
        ++fNumCampsFixes;
    ReixaCampsVisibles->InsertaFila(fila);
    // The blank row is made current and the flag set before the focus moves: painting and the
    // right arrow both find the blank row as the current row of this grid.
    ReixaCampsVisibles->SetRow(fila);
    fEstaEnInsercio = true;
    ReixaCampsDisponibles->SetFocus();
    ReixaCampsDisponibles->Posiciona(0, qMin(0, ReixaCampsDisponibles->RowCount() - 1));
    CanviaPosicio(poDisponibles);
    PintaFiles();
}

// Undoes InsereixFila. The blank row is found by its empty name, with the search stopping short of
// the closing row, which is nameless too. Does nothing when no insertion is pending, so callers
// needn't check.
void TZ72FinestraCFGCol::CancelaInsercio()
{
    if (!fEstaEnInsercio)
        return;
    fEstaEnInsercio = false;
    for (int r = 0; r < UltimaFilaVisible(); ++r)
        if (ReixaCampsVisibles->Cells(0, r).isEmpty()) {
            ReixaCampsVisibles->EsborraFiles(r);
            if (fNumCampsFixes > 0 && fTipusConfiguracio == kConfigEdGlo)
                --fNumCampsFixes;
            break;
        }
    PintaFiles();
    CanviaPosicio(fPosicio);
}

// Returns to the starting layout: a search layout keeps just its fixed fields, while global
// editing shows every available field in the order of that list with the default fixed count. A
// pending insertion is dropped first, so its blank row isn't taken for a field.
void TZ72FinestraCFGCol::CampsInicials()
{
    CancelaInsercio();
    if (fTipusConfiguracio == kConfigBusca) {
        // The row before the closing one is the last field; each pass removes it until the closing
        // row comes right after the fixed fields.
        while (UltimaFilaVisible() > fNumCampsFixes)
            ReixaCampsVisibles->EsborraFiles(UltimaFilaVisible() - 1);
    } else {
        fNumCampsFixes = DonaNumCampsFixosPerDefecte(fNumTaula);
        ReixaCampsVisibles->SetRowCount(0);
        ReixaCampsVisibles->SetRowCount(ReixaCampsDisponibles->RowCount());
        for (int r = 0; r < ReixaCampsDisponibles->RowCount(); ++r) {
            const QString nom = ReixaCampsDisponibles->Cells(0, r);
            const QString titol = ReixaCampsDisponibles->Cells(1, r);
            ReixaCampsVisibles->SetCells(0, r, nom);
            ReixaCampsVisibles->SetCells(1, r, titol.isEmpty() ? nom : titol);
        }
        AfegeixFilaFinal();
    }
    PintaFiles();
    CanviaPosicio(fPosicio);
}

void TZ72FinestraCFGCol::CanviaCampFix()
{
    const int fila = ReixaCampsVisibles->Row();
    if (fila < 0 || fila >= UltimaFilaVisible())
        return;
    // Moves the edge of the fixed block and not just one row, since fixed fields must be the first
    // ones. With 2 fixed, choosing row 4 fixes rows 0 to 4 (5 fields); choosing row 1, already
    // fixed, frees it and those after it, leaving 1.
    fNumCampsFixes = fila >= fNumCampsFixes ? fila + 1 : fila;
    PintaFiles();
    CanviaPosicio(fPosicio);
}

// parDesti is the row to insert before, and the closing row is allowed to mean the end. In a
// search layout neither end of the move may lie in the fixed block. Moves out of range or onto the
// same row are ignored.
void TZ72FinestraCFGCol::MouFilaVisible(int parOrigen, int parDesti)
{
    const int final = UltimaFilaVisible();
    if (parOrigen < 0 || parOrigen >= final || parDesti < 0 || parDesti > final || parOrigen == parDesti)
        return;
    if (fTipusConfiguracio == kConfigBusca && (parOrigen < fNumCampsFixes || parDesti < fNumCampsFixes))
        return;
    const QString nom = ReixaCampsVisibles->Cells(0, parOrigen);
    const QString titol = ReixaCampsVisibles->Cells(1, parOrigen);
    ReixaCampsVisibles->EsborraFiles(parOrigen);
    // Removing the source shifts the rows after it up by one, so a target further down is
    // corrected: in A, B, C, D, moving row 0 before row 3 inserts at row 2 and gives B, C, A, D.
    const int desti = parDesti > parOrigen ? parDesti - 1 : parDesti;
    ReixaCampsVisibles->InsertaFila(desti);
    ReixaCampsVisibles->SetCells(0, desti, nom);
    ReixaCampsVisibles->SetCells(1, desti, titol);
    // A field that crosses the edge changes the size of the block, so the other fields keep their
    // state. With 2 fixed, moving row 3 to row 0 makes 3; moving row 0 to the end makes 1.
    if (parOrigen >= fNumCampsFixes && desti < fNumCampsFixes)
        ++fNumCampsFixes;
    else if (parOrigen < fNumCampsFixes && desti >= fNumCampsFixes)
        --fNumCampsFixes;
    ReixaCampsVisibles->SetRow(desti);
    PintaFiles();
}

void TZ72FinestraCFGCol::BotoF3Click()
{
    // The expression builder over one row of the table, giving a Boolean condition; its result
    // replaces the condition, fully selected.
    tZ72DadesDeThread* ctx = GLOB().ThreadPrincipal.get();
    dal::Connection* connexio = fNumTaula >= 0 ? ctx->QuinaConnexioEs(fNumTaula) : nullptr;
    if (!connexio || !connexio->Connected())
        return;
    dal::Query q(*connexio, QStringLiteral("SELECT * FROM ") + fNomTaula + QStringLiteral(" {LIMIT(1)}"));
    if (!q.Open()) {
        MostraMissatge(q.LastError().message, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    // The builder gets the open query through this handle and not a copy, so the query and the
    // handle must both live until the dialog returns.
    const tZ72HandleObjecte handle(&q);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("#tablas#"), fNomTaula);
    o.fPosaValorOpcio(QStringLiteral("#querySQL#"), handle.Valor());
    o.fPosaValorOpcio(QStringLiteral("#funcionesSQL#"), QString());
    o.fPosaValorOpcio(QStringLiteral("#expresion#"), Condicions->text());
    o.fPosaValorOpcio(QStringLiteral("#tiporesultado#"), QStringLiteral("B"));
    if (MostraConstructorExpressions(TagDretAccesFinestra, o) != mrOk)
        return;
    Condicions->setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
    Condicions->setFocus();
    Condicions->selectAll();
}

bool TZ72FinestraCFGCol::EsConfiguracioInicial() const
{
    // The visible grid has one row more than the list of fields, the closing one. Order counts as
    // well as content; the fixed count is not looked at, because it is saved separately.
    if (ReixaCampsVisibles->RowCount() != ReixaCampsDisponibles->RowCount() + 1)
        return false;
    for (int r = 0; r < ReixaCampsDisponibles->RowCount(); ++r)
        if (ReixaCampsVisibles->Cells(0, r).compare(ReixaCampsDisponibles->Cells(0, r), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void TZ72FinestraCFGCol::BotoINTClick()
{
    const QString condicio = Condicions->text();
    QString motiu;
    // A blank condition means all rows and needs no check. A refused one keeps the window open
    // with the focus on the condition, and nothing is saved.
    if (fTipusConfiguracio == kConfigEdGlo && !condicio.trimmed().isEmpty() &&
        !CondicioColumnesValida(fNomTaula, condicio, nullptr, &motiu)) {
        MostraMissatge(Idioma().LlegeixText(1863) + (motiu.isEmpty() ? QString() : QStringLiteral("\xd") + motiu),
                       mtInformation, mbOK, 2, Idioma().LlegeixText(1860), 0);
        Condicions->setFocus();
        return;
    }
    if (fTipusConfiguracio == kConfigBusca) {
        tZ72ConfiguracioBusca cfg;
        // The fixed fields of a search layout are left out: they belong to the search window,
        // which passes them in the options. With 2 fixed fields out of 5, rows 2 to 4 are saved.
        for (int r = fNumCampsFixes; r < UltimaFilaVisible(); ++r)
            cfg.Camps << ReixaCampsVisibles->Cells(0, r);
        // Visibility is tested too, because *IMAGEN* among the options can tick the box even when
        // the table doesn't allow images and the box is hidden.
        cfg.MostrarImatges = CheckImatges->isVisible() && CheckImatges->Checked();
        GravaConfiguracioBusca(fNomTaula, cfg);
    } else {
        tZ72ConfiguracioEdGlo cfg;
        // The untouched layout is saved as an empty column list, which the writer omits, and so
        // isn't tied to today's fields. Otherwise each field goes with width 0, meaning that no
        // width is stored.
        if (!EsConfiguracioInicial())
            for (int r = 0; r < UltimaFilaVisible(); ++r)
                cfg.Columnes << tZ72ColumnaEdGlo{ReixaCampsVisibles->Cells(0, r), 0};
        cfg.ColumnesFixes = fNumCampsFixes;
        cfg.Condicio = condicio.trimmed().isEmpty() ? QString() : condicio;
        GravaConfiguracioEdGlo(fNomTaula, cfg);
    }
    done(mrOk);
}

// Keyboard handling by position. Setting Key to 0 marks the key as used; a key left as it was goes
// on to the base window at the end. Some keys are used up even when their button is disabled, so
// that the grid doesn't act on them.
void TZ72FinestraCFGCol::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool senseShift = !(Shift & Qt::ShiftModifier);
    switch (Key) {
    case Qt::Key_Backtab:
        if (fPosicio == poVisibles) {
            ReixaCampsDisponibles->SetFocus();
            Key = 0;
        }
        break;
    case Qt::Key_Tab:
        if (!senseShift && fPosicio == poVisibles) {
            ReixaCampsDisponibles->SetFocus();
            Key = 0;
        }
        break;
    case Qt::Key_Escape:
        Key = 0;
        done(mrCancel);
        return;
    case Qt::Key_Backspace:
        if (fPosicio == poBotons) {
            // Backspace on the buttons goes back one step: to the condition when this kind of
            // layout shows it, otherwise to the visible list by way of BotoINI.
            if (Condicions->isVisible())
                Condicions->setFocus();
            else if (BotoINI->isEnabled())
                BotoINI->click();
            Key = 0;
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Left:
        if (fPosicio == poVisibles) {
            if (BotoSUP->isEnabled())
                EsborraCampsSeleccionats();
            Key = 0;
        }
        break;
    case Qt::Key_Insert:
        if (fPosicio == poVisibles) {
            if (BotoINS->isEnabled())
                InsereixFila();
            Key = 0;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (fPosicio == poVisibles) {
            CanviaPosicio(poBotons);
            BotoINT->setFocus();
            Key = 0;
        } else if (fPosicio == poDisponibles) {
            // The field is added before the focus moves: leaving the available list clears its
            // selection and cancels a pending insertion, so in the other order there would be
            // nothing to add.
            if (BotoMouDreta->isEnabled())
                BotoMouDreta->click();
            ReixaCampsVisibles->SetFocus();
            Key = 0;
        } else if (fPosicio == poCondicions) {
            CanviaPosicio(poBotons);
            BotoINT->setFocus();
            Key = 0;
        }
        break;
    case Qt::Key_Right:
        if (fPosicio == poDisponibles) {
            if (BotoMouDreta->isEnabled())
                BotoMouDreta->click();
            Key = 0;
        }
        break;
    default:
        break;
    }
    if (Key != 0)
        TZ72TRAREspecialF::FormKeyDown(Key, Shift);
}

bool TZ72FinestraCFGCol::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_CFGColCeldaSeleccionada)) {
        // The position stays the same; this only recomputes the buttons for the newly selected
        // row.
        CanviaPosicio(fPosicio);
        return true;
    }
    return TZ72TRAREspecialF::event(e);
}

bool TZ72FinestraCFGCol::eventFilter(QObject* watched, QEvent* e)
{
    // Keeps fPosicio in step with the real focus, whether it moved by mouse, Tab or code. The
    // event isn't consumed, so the control still receives its focus.
    if (e->type() == QEvent::FocusIn) {
        if (watched == Condicions)
            CanviaPosicio(poCondicions);
        else if (watched == BotoINT)
            CanviaPosicio(poBotons);
        else if (ReixaCampsDisponibles && watched == ReixaCampsDisponibles->Site())
            CanviaPosicio(poDisponibles);
        else if (ReixaCampsVisibles && watched == ReixaCampsVisibles->Site())
            CanviaPosicio(poVisibles);
    }
    if (e->type() == QEvent::KeyPress && ReixaCampsVisibles && ReixaCampsDisponibles &&
        (watched == ReixaCampsVisibles->Site() || watched == ReixaCampsDisponibles->Site() || watched == Condicions)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int tecla = k->key();
        // Keys the window wants before the focused control handles them. Delete, Insert and the
        // arrows are left to the condition edit, where they are needed to edit text; in the grids
        // they move fields between the lists.
        const bool propia = tecla == Qt::Key_Escape || tecla == Qt::Key_Backtab || tecla == Qt::Key_Return ||
                            tecla == Qt::Key_Enter ||
                            (watched != Condicions && (tecla == Qt::Key_Delete || tecla == Qt::Key_Left ||
                                                       tecla == Qt::Key_Right || tecla == Qt::Key_Insert));
        if (propia) {
            // FormKeyDown takes the key by reference, so a copy is passed. Coming back as 0 means
            // it was used, and true stops the event before it reaches the control.
            int key = tecla;
            FormKeyDown(key, k->modifiers());
            if (key == 0)
                return true;
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}
