/*
 * Answers an F3 lookup request: a numeric code selects what to search, the user picks a row, and
 * the value goes back into the control that asked. ExecutaBuscaF3Sobre is the centre. It sends
 * codes with a dialog of their own to ExecutaSenseFinestra, and for the others lets PreparaBuscaF3
 * fill a tZ72PreparacioBuscaF3, runs the search window with it, shapes the answer in
 * ValorResultatBuscaF3 and writes it with EscriuResultatBuscaF3. Preparation may lengthen the
 * table dictionary of the shared thread context, and the destructor of the preparation object cuts
 * it back, so that object must outlive the window.
 */
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.ConstructorExpressions.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.TreeCarpetes.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.Busca.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.TaulesMemoria.h"
#include "Z72.Tractaments.AssistentFormaCobro.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <cstdlib>
#include <exception>
#include <memory>

namespace {

inline constexpr int WM_ComprovaIBAN = 1133;  // the main window's IBAN check

// The string grid of w when w is the grid, its cell site or its in-place editor.
tZ72StringGrid* ReixaDe(QWidget* w)
{
    if (!w)
        return nullptr;
    if (auto* g = qobject_cast<tZ72StringGrid*>(w))
        return g;
    if (auto* ie = qobject_cast<tZ72InplaceEdit*>(w))
        return ie->Reixa;
    // The climb stops at the nearest grid above w and accepts it only when w is exactly its cell
    // site; another widget living inside a grid gives null.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* g = qobject_cast<tZ72StringGrid*>(p))
            return static_cast<QWidget*>(g->Site()) == w ? g : nullptr;
    return nullptr;
}

bool EsSiteDeReixa(QWidget* w)
{
    // ReixaDe also answers for the grid itself and for its in-place editor, so the comparison with
    // Site() is what singles out the cell site.
    tZ72StringGrid* g = ReixaDe(w);
    return g && static_cast<QWidget*>(g->Site()) == w;
}

tZ72ConficioFiltreBusca Filtre(const QString& camp, tZ72CondicioFiltre condicio, const QVariant& valor,
                               tZ72OperadorBooleaCondicioFiltre op = tobcf_and)
{
    tZ72ConficioFiltreBusca f;
    f.Camp = camp;
    f.Condicio = condicio;
    f.Valor = valor;
    f.OperadorBoolea = op;
    return f;
}

void AfegeixNoEntre(QList<tZ72ConficioFiltreBusca>& filtres, const QString& camp,
                    std::initializer_list<std::pair<const char*, const char*>> trams)
{
    // The conditions are joined with "and", so what remains are the gaps between the stretches.
    // With 00000000-59999999 and 80000000-99999999 (code 10007), 60000000 passes both conditions
    // and is listed.
    for (const auto& [de, fins] : trams)
        filtres << Filtre(camp, tcf_NoEntre, QVariantList{QString::fromLatin1(de), QString::fromLatin1(fins)});
}

// The start value of the search taken from the focused control.
QString ValorDeControl(QWidget* F)
{
    if (auto* e = qobject_cast<tZ72Edit*>(F))
        return e->text();
    if (tZ72StringGrid* g = ReixaDe(F))
        return g->ObteValorDeCeldaActiva();
    // A plain line edit of a window of its own (the payment window's amounts).
    if (auto* e = qobject_cast<QLineEdit*>(F))
        return e->text();
    return QString();
}

// The number the focused control holds (an edit's number or the grid's current cell).
int NumeroDeControl(QWidget* F)
{
    if (auto* e = qobject_cast<tZ72Edit*>(F))
        return e->TextAsInteger();
    if (tZ72StringGrid* g = ReixaDe(F))
        return TextAEnter(g->ObteValorDeCeldaActiva());
    // Other controls count as 0, a non-negative number, so code 10050 then puts KDPRO last in its
    // list of tables.
    return 0;
}

// Splits "amount + payment-method code" (code 10138): the first character that is not a
// digit, the decimal separator or "-" starts the code.
void SeparaImportICodi(const QString& text, QString& prefix, QString& inici)
{
    const QChar sep = DonaSeparadorDecimal();
    // The loop stops before the last character so that a code always has two. With a comma as
    // separator, "12,50EF" gives prefix "12,50" and start "EF", while "12,50E" has only one
    // character left over and stays whole in the prefix with an empty start.
    for (int i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() || c == sep || c == QLatin1Char('-'))
            continue;
        prefix = text.left(i);
        inici = text.mid(i, 2);
        return;
    }
    prefix = text;
    inici.clear();
}

// Customer tables in the order the focused number asks for (codes 10038, 10039).
QStringList TaulesClients(QWidget* F, tZ72DadesDeThread& ctx)
{
    // Without I_PRECLI the KDPCL table is not offered at all.
    if (!EsSi(ctx.ValorINI(QStringLiteral("I_PRECLI")).toString()))
        return {QStringLiteral("KDCLI")};
    const int primerPreclient = ctx.ValorINI(QStringLiteral("I_NPRECLI")).toInt();
    // KDPCL goes first only for a tZ72Edit whose number reaches a positive I_NPRECLI: with 90000
    // configured, 90005 puts KDPCL first and 120 puts KDCLI first. A grid cell gets KDCLI first
    // whatever it holds.
    if (auto* e = qobject_cast<tZ72Edit*>(F); e && primerPreclient > 0 && e->TextAsInteger() >= primerPreclient)
        return {QStringLiteral("KDPCL"), QStringLiteral("KDCLI")};
    return {QStringLiteral("KDCLI"), QStringLiteral("KDPCL")};
}

// Table 3's lookups on real tables; false when the code is none of them.
bool PreparaTaulaReal(int codi, int par2, QWidget* F, tZ72DadesDeThread& ctx, tZ72PreparacioBuscaF3& p, int& resposta)
{
    auto& fx = p.FiltresExterns;
    const QString sbc = QStringLiteral("S_NUMERO");
    auto taula = [&](const char* t, const char* camp = nullptr) {
        p.Taules = {QString::fromLatin1(t)};
        if (camp)
            p.CampCerca = QString::fromLatin1(camp);
    };
    // There are three outcomes. True with resposta still -1 means p is ready for the window; true
    // with resposta 0 or more means the request ends with that reply; false lets PreparaBuscaF3 go
    // on to the memory lists and the plain dictionary positions.
    resposta = -1;
    switch (codi) {
    case 10000:
        taula("JXSBC", "S_NUMERO");
        fx << Filtre(sbc, tcf_major_o_igual, QStringLiteral("52000000"))
           << Filtre(sbc, tcf_menor_o_igual, QStringLiteral("57999999"));
        return true;
    case 10001:
        taula("JXSBC", "S_NUMERO");
        // The gaps leave only numbers that begin with 173, 400, 410 or 523.
        AfegeixNoEntre(fx, sbc, {{"00000000", "17299999"}, {"17400000", "39999999"}, {"40100000", "40999999"},
                                 {"41099999", "52299999"}, {"52399999", "99999999"}});
        return true;
    case 10007:
        taula("JXSBC", "S_NUMERO");
        AfegeixNoEntre(fx, sbc, {{"00000000", "59999999"}, {"80000000", "99999999"}});
        return true;
    case 10143:
        taula("JXSBC", "S_NUMERO");
        AfegeixNoEntre(fx, sbc, {{"00000000", "17299999"}, {"17400000", "40000000"}, {"42000000", "43000000"},
                                 {"45000000", "52299999"}, {"52400000", "99999999"}});
        return true;
    case 10008:
    case 10041: {
        ctx.ObraBDDRAVIKSiCal();
        // The definition added to ctx.Taules here is temporary. PreparaBuscaF3 recorded the
        // dictionary length before this call, and the destructor of p cuts back to it.
        if (ctx.ConnexioDRAVIK().Connected()) {
            // The accounting connection belongs to the context: used, never freed here.
            ctx.Taules.push_back(DefinicioSubcomptesComptabilitat());
            taula("JXSBC", "S_NUMERO");
            p.ConnexioEspecial = &ctx.ConnexioDRAVIK();
            return true;
        }
        // Code 10008 has no other source, so without the accounting connection the search does not
        // start.
        if (codi == 10008) {
            resposta = BuscaF3NoIniciada;
            return true;
        }
        return false;  // 10041 falls back to the built-in chart of accounts
    }
    case 10022:
        if (!ctx.ObraBDTextesiAnnexes() || !ctx.ConnexioTextesiAnnexes().Connected()) {
            resposta = BuscaF3NoIniciada;
            return true;
        }
        taula("CODPOST", "C_CODPOSTA");
        p.ConnexioEspecial = &ctx.ConnexioTextesiAnnexes();
        p.MostrarF2 = false;
        p.MostrarEsborrarRegistre = true;
        return true;
    // The codes of this group search by a name column, but the control must receive the window's
    // second column, hence Columna2 instead of the normal result.
    case 10023: taula("KDPRO", "P_EMPRESA"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10024: taula("KDVEN", "V_NOMBRE"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10025: taula("KDPCL", "C_EMPRESA"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10026: taula("KDCLI", "C_EMPRESA"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10027: taula("KDSEC", "S_NOMBRE"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10056: taula("KDART", "A_DESCRIP"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10101: taula("DQEMP", "E_NOMBRE"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10291: taula("WBEMP", "E_NOMBRE"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10293: taula("WBTRA", "T_NOMBRE"); p.Resultat = tZ72ValorBuscaF3::Columna2; return true;
    case 10034:
        taula("KDART");
        fx << Filtre(QStringLiteral("A_ESCAND"), tcf_Igual, QStringLiteral("S"));
        return true;
    case 10036: {
        taula("KDART");
        tZ72Preg* preg = PregDeEditor(F);
        // The section comes from the asking control. When the control is of another kind, or its
        // reference is blank, the filter is left out and all of KDART is listed.
        if (preg && preg->Tipus() == tZ72PregKDARTdeSeccio) {
            const QString ref = preg->Seccion_o_Departamento_o_Articulo_o_Convenio.trimmed();
            if (!ref.isEmpty())
                fx << Filtre(QStringLiteral("A_SECCION"), tcf_Igual, TextAEnter(ref));
        }
        return true;
    }
    case 10037: {
        taula("KDART");
        tZ72Preg* preg = PregDeEditor(F);
        if (preg && preg->Tipus() == tZ72PregKDARTdeDepartament) {
            const QString ref = preg->Seccion_o_Departamento_o_Articulo_o_Convenio.trimmed();
            if (!ref.isEmpty()) {
                // A department covers the hundred sections that start at its number times 100:
                // department 3 gives sections 300 to 399.
                const int d = TextAEnter(ref);
                fx << Filtre(QStringLiteral("A_SECCION"), tcf_major_o_igual, 100 * d)
                   << Filtre(QStringLiteral("A_SECCION"), tcf_menor_o_igual, 100 * d + 99);
            }
        }
        return true;
    }
    case 10135:
        taula("KDART");
        fx << Filtre(QStringLiteral("A_SECCION"), tcf_major_o_igual, 100);
        return true;
    case 10136:
        taula("KDART");
        fx << Filtre(QStringLiteral("A_SECCION"), tcf_Igual, par2);
        p.MantenirFiltreSeccionsArticles = true;
        return true;
    case 10040:
        taula("KDPRO");
        fx << Filtre(QStringLiteral("P_NUMERO"), tcf_major_o_igual, 1);
        return true;
    case 10067:
        taula("KDVEN");
        // These are alternatives for one column, so they are joined with "or"; joined with "and"
        // no row could match.
        for (int v : {2, 4, 5, 6})
            fx << Filtre(QStringLiteral("V_NUMERO"), tcf_Igual, v, tobcf_or);
        return true;
    case 10045:
    case 10046:
        taula("KDCLI");
        return true;
    case 10038:
    case 10039:
        p.Taules = TaulesClients(F, ctx);
        if (codi == 10039)
            fx << Filtre(QStringLiteral("C_NUMERO"), tcf_major_o_igual, 1);
        return true;
    case 10059:
        taula("KDCLI");
        fx << Filtre(QStringLiteral("C_NUMERO"), tcf_Igual, 0, tobcf_or);
        p.MostrarClientsDeVenedor = QStringLiteral("4,5,6");
        return true;
    case 10050: {
        // The sign of the current number tells which table it belongs to: a negative one means
        // KDPRO. The tables are ordered here, the start value loses its sign in PreparaBuscaF3,
        // and ValorResultatBuscaF3 puts it back. So -12 searches KDPRO for 12, and picking 15
        // there writes -15.
        const int n = NumeroDeControl(F);
        fx << Filtre(QStringLiteral("P_NUMERO"), tcf_major_o_igual, 1);
        const QString pro = QStringLiteral("KDPRO"), cli = QStringLiteral("KDCLI"), pcl = QStringLiteral("KDPCL");
        if (EsSi(ctx.ValorINI(QStringLiteral("I_PRECLI")).toString())) {
            const int primerPreclient = ctx.ValorINI(QStringLiteral("I_NPRECLI")).toInt();
            if (n < 0)
                p.Taules = {pro, cli, pcl};
            else if (n < primerPreclient)
                p.Taules = {cli, pcl, pro};
            else
                p.Taules = {pcl, cli, pro};
        } else {
            p.Taules = n < 0 ? QStringList{pro, cli} : QStringList{cli, pro};
        }
        p.Resultat = tZ72ValorBuscaF3::NumeroAmbSigne;
        return true;
    }
    default:
        return false;
    }
}

// Codes that open something other than the search window, or nothing.
bool EsCodiSenseFinestra(int codi)
{
    // Keep this list in step with ExecutaSenseFinestra: a code listed here that has no case there
    // ends in the "not available" message.
    switch (codi) {
    case 10006: case 10140:
    case 10002: case 10003: case 10004: case 10005: case 10035: case 10009: case 10199:
    case 10033: case 10200: case 10198: case 10201: case 10202: case 10069:
    case CodiBuscaFormaCobro: case CodiBuscaFormaPagament: case CodiBuscaFormaMesos:
    case 10133: case 10142: case 10323: case 10044:
        return true;
    default:
        return false;
    }
}

// The "Carpeta" folder tree among the components of F's parent.
tZ72TreeCarpetes* ArbreCarpeta(QWidget* F)
{
    QWidget* pare = F ? F->parentWidget() : nullptr;
    // findChild searches all levels below the parent, so the tree may sit inside a panel next to
    // F. A control without a parent has no tree.
    return pare ? pare->findChild<tZ72TreeCarpetes*>(QStringLiteral("Carpeta")) : nullptr;
}

// The file dialogs of codes 10133, 10142 and 10323; their reply is always 0.
void ObreDialegFitxer(int codi, QWidget* F)
{
    QString extensio, titol, filtre;
    int idTitol = 0, idFiltre = 0;
    switch (codi) {
    case 10133: extensio = QStringLiteral("PDF"), idTitol = 9220, idFiltre = 9221; break;
    case 10142: extensio = QStringLiteral("TXT"), idTitol = 9222, idFiltre = 9223; break;
    default: extensio = QStringLiteral("XML"), idTitol = 9224, idFiltre = 9225; break;
    }
    titol = Idioma().LlegeixText(idTitol);
    filtre = Idioma().LlegeixText(idFiltre);
    if (filtre.isEmpty())
        filtre = QStringLiteral("*.%1").arg(extensio);
    QString carpeta = LocalPath(QStringLiteral("C:\\TOVRANE\\"));
    // Code 10133 ignores the tree and starts in the fixed folder; the other two start in the
    // tree's selected folder when there is one.
    tZ72TreeCarpetes* arbre = codi == 10133 ? nullptr : ArbreCarpeta(F);
    if (arbre && !arbre->SelectedSubdir().isEmpty())
        carpeta = LocalPath(arbre->SelectedSubdir());

    QFileDialog dlg(QApplication::activeWindow(), titol, carpeta, filtre);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(extensio);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.selectFile(QStringLiteral("*.%1").arg(extensio));
    // Cancelling leaves both the edit and the tree as they were.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    auto* edit = qobject_cast<tZ72Edit*>(F);
    if (!edit)
        return;
    const QString cami = dlg.selectedFiles().first();
    // Code 10323 splits the choice: the edit gets only the file name in capitals ("a.xml" becomes
    // "A.XML") and the tree is moved to the file's folder. The other codes keep the whole path in
    // the edit.
    if (codi == 10323) {
        const QFileInfo fi(cami);
        edit->setText(fi.fileName().toUpper());
        if (arbre)
            arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + fi.absolutePath());
    } else {
        edit->setText(cami.toUpper());
    }
}

// A picker that is not part of the program yet says so; nothing is written.
void MostraNoDisponible()
{
    MostraMissatge(QStringLiteral("Esta búsqueda (F3) aún no está disponible."), mtInformation, mbOK, 0,
                   DonaNomPrograma(), bdAceptar);
}

// Table 1 and the company selectors; answers the reply.
qint64 ExecutaSenseFinestra(int codi, QWidget* F)
{
    // ExecutaBuscaF3Sobre returns this reply directly, without its own writing step, so each
    // branch has to put its result into the control itself.
    switch (codi) {
    case 10006:
    case 10140: {
        // The expression builder on the condition or formula edit; its result replaces the text.
        QPointer<tZ72Edit> edit = qobject_cast<tZ72Edit*>(F);
        tZ72Opcions o;
        // The code and the class of the edit must agree: 10006 needs a tZ72EditCondicions and
        // 10140 a tZ72EditFormules. Any other pairing returns without opening the builder.
        if (auto* ec = qobject_cast<tZ72EditCondicions*>(F); codi == 10006 && ec) {
            o.fPosaValorOpcio(QStringLiteral("#tablas#"), ec->Taules);
            o.fPosaValorOpcio(QStringLiteral("#funcionesSQL#"), QStringLiteral("S"));
            o.fPosaValorOpcio(QStringLiteral("#tiporesultado#"), QStringLiteral("B"));
        } else if (auto* ef = qobject_cast<tZ72EditFormules*>(F); codi == 10140 && ef) {
            o.fPosaValorOpcio(QStringLiteral("#tablas#"), ef->Taules);
            if (!ef->Variables.trimmed().isEmpty())
                o.fPosaValorOpcio(QStringLiteral("#variables#"), ef->Variables);
            o.fPosaValorOpcio(QStringLiteral("#solouncampo#"), QStringLiteral("S"));
        } else {
            return BuscaF3Res;
        }
        o.fPosaValorOpcio(QStringLiteral("#expresion#"), edit->text());
        // The edit may be destroyed while the builder is open; the QPointer is then null and the
        // request counts as cancelled.
        if (MostraConstructorExpressions(0, o) != mrOk || !edit)
            return BuscaF3Cancelada;
        edit->setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
        edit->setFocus();
        edit->selectAll();
        return BuscaF3Triat;
    }
    case CodiBuscaFormaCobro:
    case CodiBuscaFormaPagament:
    case CodiBuscaFormaMesos: {
        QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(F);
        // The current text goes into the assistant as the starting code, and the same variable is
        // written back on acceptance. If F is no line edit the assistant starts with an empty
        // code.
        QString codiForma = edit ? edit->text() : QString();
        if (!MostraAssistentFormaCobro(QApplication::activeWindow(), codi, codiForma))
            return BuscaF3Cancelada;
        if (edit) {
            edit->setText(codiForma);
            edit->setFocus();
        }
        return BuscaF3Triat;
    }
    case 10133:
    case 10142:
    case 10323:
        ObreDialegFitxer(codi, F);
        return BuscaF3Res;
    case 10044:
        if (ExisteixGLOB())
            GLOB().EnviaMissatgePrincipal(WM_ComprovaIBAN);
        return BuscaF3Res;
    default:
        // The company and fiscal-year selector is not part of the program yet.
        MostraNoDisponible();
        return BuscaF3Res;
    }
}

// Whether every table the window would list is in the dictionary (a table of a product that
// is not installed here is not).
bool TaulesConegudes(const QStringList& taules, tZ72DadesDeThread& ctx)
{
    // Call this after the preparation, because that step may have added definitions to the
    // dictionary. An empty list of tables counts as unknown.
    for (const QString& t : taules)
        if (ctx.QuinaTaulaEs(t) < 0)
            return false;
    return !taules.isEmpty();
}

}  // namespace

tZ72PreparacioBuscaF3::tZ72PreparacioBuscaF3() = default;

tZ72PreparacioBuscaF3::~tZ72PreparacioBuscaF3()
{
    // Additions are made at the end of the dictionary, so cutting back to the recorded length
    // removes exactly those. Context is null when PreparaBuscaF3 was never called on this object.
    if (Context && Context->Taules.size() > LongitudDiccionari)
        Context->Taules.resize(LongitudDiccionari);
    // Released explicitly so that the memory list goes after the dictionary has been cut back.
    // ConnexioEspecial may point into this list, so it must not be used from here on.
    TaulaMemoria.reset();
}

// Returns -1 when p is ready for the window, or the final reply, which is never negative, when
// there is nothing to show. The sources are tried in order: real tables with filters, memory
// lists, then the code as a position in the dictionary.
int PreparaBuscaF3(int parCodi, int parParametre2, QWidget* parF, tZ72DadesDeThread& parContext,
                   tZ72PreparacioBuscaF3& p)
{
    p.Context = &parContext;
    // Must be recorded before any lookup below can add a definition; otherwise the destructor
    // would leave temporary tables in the shared context.
    p.LongitudDiccionari = parContext.Taules.size();
    // The flag; for 10136 the section number, the button showing when it is not 0.
    p.MostrarF2 = parParametre2 != 0;

    int resposta = -1;
    if (PreparaTaulaReal(parCodi, parParametre2, parF, parContext, p, resposta)) {
        if (resposta >= 0)
            return resposta;
        if (parCodi == 10022)
            p.MostrarF2 = false;
    } else if (EsCodiTaulaMemoria(parCodi)) {
        // The list stays in a local owner until it is known to be usable, so the early returns
        // free it.
        auto llista = std::make_unique<tZ72TaulaMemoriaBusca>();
        switch (CreaTaulaMemoriaBusca(parCodi, parF, parContext, *llista)) {
        case tZ72ResultatTaulaMemoria::Refusada:
            return BuscaF3NoIniciada;
        case tZ72ResultatTaulaMemoria::NoEsLlista:
            return BuscaF3Res;
        case tZ72ResultatTaulaMemoria::Creada:
            break;
        }
        p.Taules = {llista->Taula->Name()};
        p.CampCerca = llista->CampCerca;
        if (llista->TreuF2)
            p.MostrarF2 = false;
        // The pointer stays valid after the list is moved into p below, since moving a unique_ptr
        // does not move the object it owns.
        p.ConnexioEspecial = &llista->Connexio->Connection();
        if (parCodi == 10331)
            p.Resultat = tZ72ValorBuscaF3::Columna2;
        p.TaulaMemoria = std::move(llista);
    } else if (parCodi >= 0 && size_t(parCodi) < p.LongitudDiccionari) {
        // The code itself is the position of the table, so callers depend on the order of the
        // dictionary.
        const QString nom = parContext.Taules[size_t(parCodi)].Nom;
        p.Taules = {nom};
        if (nom.compare(QLatin1String("JXASP"), Qt::CaseInsensitive) == 0)
            p.FiltresExterns << Filtre(QStringLiteral("P_LINEA"), tcf_Igual, QStringLiteral("1"));
    } else {
        return BuscaF3Res;
    }

    // Search column by table.
    const QString primera = p.Taules.value(0).toUpper();
    // Applied whichever way the table was reached, so it also sets the column for a plain
    // dictionary position and replaces one chosen earlier.
    if (primera == QLatin1String("JXSBC"))
        p.CampCerca = QStringLiteral("S_NUMERO");
    else if (primera == QLatin1String("JXGSC"))
        p.CampCerca = QStringLiteral("G_NUMERO");

    // Start value.
    p.ValorInicial = ValorDeControl(parF);
    switch (parCodi) {
    case 10050:
        // The sign has already served to order the tables; the search itself needs the bare
        // number.
        p.ValorInicial = QString::number(std::abs(TextAEnter(p.ValorInicial)));
        break;
    case 10138: {
        QString inici;
        // The amount is kept in p.Prefix so that the chosen code can be appended to it afterwards;
        // only the two characters of the code start the search.
        SeparaImportICodi(p.ValorInicial, p.Prefix, inici);
        p.ValorInicial = inici;
        p.Resultat = tZ72ValorBuscaF3::PrefixICodi;
        break;
    }
    case 10022: {
        const QString cinc = p.ValorInicial.left(5);
        // Only a leading group of five digits is used as the start: "08001 ABC" searches for
        // "08001", while "0800" is too short and starts empty.
        p.ValorInicial = cinc.size() == 5 && NomesDigits(cinc) ? cinc : QString();
        break;
    }
    default:
        break;
    }
    return -1;
}

QString ValorResultatBuscaF3(const tZ72PreparacioBuscaF3& p, const QString& parValor, const QString& parColumna2,
                             const QString& parTaula)
{
    switch (p.Resultat) {
    case tZ72ValorBuscaF3::Columna2:
        return parColumna2;
    case tZ72ValorBuscaF3::NumeroAmbSigne:
        // Only a row from KDPRO gets the minus sign, which lets the next request on the same
        // control tell the tables apart.
        return parTaula.compare(QLatin1String("KDPRO"), Qt::CaseInsensitive) == 0 ? QLatin1Char('-') + parValor
                                                                                : parValor;
    case tZ72ValorBuscaF3::PrefixICodi:
        // The amount typed before the code survives the choice: prefix "12,50" and chosen value
        // "EF" give "12,50EF".
        return p.Prefix + parValor;
    case tZ72ValorBuscaF3::Valor:
        break;
    }
    return parValor;
}

bool EscriuResultatBuscaF3(QWidget* parF, const QString& parValor, int parCLinea)
{
    QWidget* F = parF;
    // A grid or its cell site cannot take text itself, so the target moves to the in-place editor;
    // when F already is that editor it is used directly.
    if (tZ72StringGrid* g = ReixaDe(F); g && F != g->InplaceEdit()) {
        // A cell that took no editor (not editable) is left as it is.
        if (!g->MostrantInplaceEdit())
            return false;
        g->EnfocaEditor();
        F = g->InplaceEdit();
    }
    auto* edit = qobject_cast<tZ72Edit*>(F);
    if (!edit) {
        auto* linia = qobject_cast<QLineEdit*>(F);
        // A plain line edit is written only when it is not read-only, and it does not receive
        // parCLinea. The caller gets false when nothing was written.
        if (!linia || linia->isReadOnly())
            return false;
        linia->setText(parValor);
        return true;
    }
    edit->setText(parValor);
    // A negative parCLinea means the chosen row carries no line number, and the tag already on the
    // edit is left alone.
    if (parCLinea >= 0)
        PosaTag(edit, parCLinea);
    return true;
}

namespace {

// One request for the control F: the value chosen is written into it.
qint64 ExecutaBuscaF3Sobre(QWidget* parF, int parCodi, int parParametre2)
{
    // The windows opened below run their own event loop, during which the control can be
    // destroyed; the QPointer turns null then and is tested before writing.
    QPointer<QWidget> F = parF;
    // The cell is entered first so that its editor is already showing when the value comes back;
    // EscriuResultatBuscaF3 writes nothing to a grid without one.
    if (tZ72StringGrid* g = ReixaDe(F); g && EsSiteDeReixa(F))
        g->EntraACellActual();

    // Decided before the thread context is fetched, since these codes do not need it.
    if (EsCodiSenseFinestra(parCodi))
        return ExecutaSenseFinestra(parCodi, F);

    tZ72DadesDeThread* ctx = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!ctx)
        return BuscaF3Res;

    qint64 resposta = BuscaF3Res;
    QString valor;
    int cLinea = -1;
    bool noDisponible = false;
    try {
        // Declared before the window so that it is destroyed after it: the window uses the
        // connection and the tables that p keeps alive.
        tZ72PreparacioBuscaF3 p;
        const int estat = PreparaBuscaF3(parCodi, parParametre2, F, *ctx, p);
        if (estat >= 0)
            return estat;
        if (!TaulesConegudes(p.Taules, *ctx)) {
            // Only noted here and reported after the block, so that the dictionary is already back
            // to its length while the message is on screen.
            noDisponible = true;
        } else {
            // The window is released through Allibera and not with delete; the deleter does so on
            // exceptions too.
            std::unique_ptr<TZ72FinestraBuscar, void (*)(TZ72FinestraBuscar*)> w(
                CreaFinestraBuscar(), [](TZ72FinestraBuscar* f) { f->Allibera(); });
            w->Taules = p.Taules;
            w->FiltresExterns = p.FiltresExterns;
            w->ConnexioEspecial = p.ConnexioEspecial;
            w->MantenirFiltreSeccionsArticles = p.MantenirFiltreSeccionsArticles;
            w->MostrarClientsDeVenedor = p.MostrarClientsDeVenedor;
            w->SetMostrarF2(p.MostrarF2);
            w->SetMostrarEsborrarRegistre(p.MostrarEsborrarRegistre);
            // The tables, filters and flags above have to be set before this call, which runs the
            // search and answers how it ended.
            resposta = w->MostraFinestra(p.CampCerca, p.ValorInicial);
            // The window's reply is passed on unchanged as the F3 reply, so BuscarResultatOK and
            // BuscaF3Triat must keep the same value: the result is read under the first and
            // written under the second.
            if (resposta == BuscarResultatOK) {
                const QString taula = w->ValorResultatTaula();
                valor = ValorResultatBuscaF3(p, w->ValorResultat(),
                                             p.Resultat == tZ72ValorBuscaF3::Columna2 ? w->ValorResultatColumna2()
                                                                                     : QString(),
                                             taula);
                // Only rows of WBCTR carry a line number to store with the value; for other tables
                // cLinea stays -1 and no tag is set.
                if (taula.compare(QLatin1String("WBCTR"), Qt::CaseInsensitive) == 0)
                    cLinea = TextAEnter(w->ValorResultatColumnaWBCTR_C_LINEA());
            }
            // The window goes first, then p: the dictionary is cut back and the memory list freed.
        }
    } catch (const std::exception& e) {
        MostraMissatge(QString::fromUtf8(e.what()), mtError, mbOK, 0, DonaNomPrograma(), bdAceptar);
        return BuscaF3Res;
    }
    if (noDisponible) {
        MostraNoDisponible();
        return BuscaF3Res;
    }

    // Written after the window has gone. If the control has gone as well, the value is dropped but
    // the reply still says that a row was chosen.
    if (resposta == BuscaF3Triat && F)
        EscriuResultatBuscaF3(F, valor, cLinea);
    return resposta;
}

}  // namespace

qint64 ExecutaBuscaF3(int parCodi, int parParametre2)
{
    // With no focused widget the start value read from the control is empty and a chosen value has
    // nowhere to go.
    return ExecutaBuscaF3Sobre(QApplication::focusWidget(), parCodi, parParametre2);
}

qint64 ExecutaBuscaF3Valor(int parCodi, int parParametre2, QString& parValor, const QString& parArticle)
{
    // A field of its own stands in for the control: it gives the start value and the article,
    // and takes the value chosen.
    QLineEdit camp;
    camp.setText(parValor);
    // The article must be attached before the search runs, as the field is the only thing passed
    // on that can carry it.
    camp.setProperty(kPropArticleBuscaF3, parArticle);
    const qint64 resposta = ExecutaBuscaF3Sobre(&camp, parCodi, parParametre2);
    // On cancel or failure parValor keeps what the caller passed in.
    if (resposta == BuscaF3Triat)
        parValor = camp.text();
    return resposta;
}

bool ExecutaBuscaF3(tZ72MissatgeEvent& parMissatge)
{
    // Other messages are left untouched and answered with false, so the caller can go on handling
    // them.
    if (parMissatge.type() != tZ72MissatgeEvent::Tipus(WM_BuscaF3))
        return false;
    // WParam carries the code and LParam the second parameter. The reply travels back inside the
    // event, so the sender must still hold it to read Resultat.
    parMissatge.Resultat = ExecutaBuscaF3(parMissatge.WParam.toInt(), parMissatge.LParam.toInt());
    return true;
}
