/*
 * Sets one field of the matching records of a table to the value of a typed expression. The back
 * end turns the typed texts into SQL with bound literals, and the dialog drives it in a fixed
 * order: read the value, try it on no record, build the condition, count, ask, update. The steps
 * share the literals and the refusal texts kept in the back end, so the strings handed from one
 * step to the next are valid only together with that state. A later ExpressioValor or Condicio
 * call replaces its own part of it.
 */
#include "Z72.Tractaments.CanviGlobal.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.UserExpression.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Hooks.h"

#include <QKeyEvent>

// ---- Back end -------------------------------------------------------------------------------

tZ72CanviGlobal_B::tZ72CanviGlobal_B(const QString& parNomTaula, const QString& parNomCamp, const QString& parFiltre,
                                     tZ72DadesDeThread* parDadesDeThread)
    : fDadesDeThread(parDadesDeThread ? parDadesDeThread : GLOB().ThreadPrincipal.get()),
      fNomTaula(parNomTaula.trimmed()),
      fNomCamp(parNomCamp.trimmed()),
      fFiltre(parFiltre)
{
    // Both indexes stay at -1 when the lookup fails, and the other methods test them before using
    // the definitions. A known table also replaces the caller's spelling of the names with the
    // definition's, and those names go into the SQL.
    fNumTaula = fDadesDeThread ? fDadesDeThread->QuinaTaulaEs(fNomTaula) : -1;
    if (fNumTaula >= 0) {
        const tZ72DefTaula& def = fDadesDeThread->Taules[size_t(fNumTaula)];
        fNomTaula = def.Nom;
        fNumCamp = def.DefCamps.IndexOf(fNomCamp);
        // An index whose entry is null counts as an unknown field. CampModificable and Condicio
        // dereference the entry after testing just the index.
        if (fNumCamp >= 0 && def.DefCamps.Items(fNumCamp))
            fNomCamp = def.DefCamps.Items(fNumCamp)->NomCamp;
        else
            fNumCamp = -1;
    }
}

dal::Connection* tZ72CanviGlobal_B::Connexio() const
{
    return fNumTaula >= 0 ? fDadesDeThread->QuinaConnexioEs(fNumTaula) : nullptr;
}

bool tZ72CanviGlobal_B::CampModificable() const
{
    // A field index of 0 or more implies a known table, because it is looked up only inside that
    // branch of the constructor.
    return fNumCamp >= 0 && fDadesDeThread->Taules[size_t(fNumTaula)].DefCamps.Items(fNumCamp)->Acces == d_Total;
}

QString tZ72CanviGlobal_B::DescripcioCamp() const
{
    if (fNumCamp < 0)
        return fNomCamp;
    const tZ72DefTaula& def = fDadesDeThread->Taules[size_t(fNumTaula)];
    // The field texts follow the table's base number, shifted by one: with a base of 500, the
    // field at index 2 takes text 503.
    return Idioma().LlegeixText(def.TitolFitxeriCamps + fNumCamp + 1) + QStringLiteral(" (") + fNomCamp +
           QStringLiteral(")");
}

tZ72ExpressioUsuari tZ72CanviGlobal_B::Llegeix(const QString& parText, const QString& parPrefix,
                                                bool parAmbCoalesce) const
{
    // Both branches are spelled out as the same std::function type so that the conditional
    // compiles. The empty function stands for no wrapping, which is what conditions use.
    return LlegeixCondicioTaula(fNomTaula, parText, fDadesDeThread, parPrefix,
                                parAmbCoalesce ? std::function<QString(const tZ72DefinicioCamp&)>(CampAmbCoalesce)
                                               : std::function<QString(const tZ72DefinicioCamp&)>());
}

QString tZ72CanviGlobal_B::ExpressioValor(const QString& parValor)
{
    fValorRefusat.clear();
    // Drops the literals of the previous value and keeps those of the condition and filter, told
    // apart by the first letter of the key. erase returns the next iterator, so the loop advances
    // just when it keeps an entry.
    for (auto it = fParametres.begin(); it != fParametres.end();)
        it = it.key().startsWith(u'V') ? fParametres.erase(it) : std::next(it);
    // An empty value is not recorded as refused; ProvaExpressio turns it down later with its
    // general message.
    if (fNumTaula < 0 || parValor.trimmed().isEmpty())
        return QString();
    const tZ72ExpressioUsuari e = Llegeix(parValor, QStringLiteral("V"), true);
    if (!e.Ok) {
        fValorRefusat = e.Error;
        return QString();
    }
    fParametres.insert(e.Parametres);
    return e.SQL;
}

QString tZ72CanviGlobal_B::Condicio(const QString& parCondicions, const QString& parExpressioValor)
{
    fCondicioRefusada.clear();
    // Clears the condition and filter literals but leaves the value's, which were stored by the
    // earlier ExpressioValor call and are still needed by the count and the update.
    for (auto it = fParametres.begin(); it != fParametres.end();)
        it = it.key().startsWith(u'C') || it.key().startsWith(u'G') ? fParametres.erase(it) : std::next(it);
    QStringList parts;
    // This part is added whatever the user typed, so on this table the clause is never empty
    // unless a condition was refused.
    if (fNomTaula.compare(QLatin1String("KDART"), Qt::CaseInsensitive) == 0)
        parts << QStringLiteral("A_CODIGO<>'0'");
    // The typed condition and the grid's filter (which may hold a user's saved condition) are
    // read by the expression grammar: columns of this table and bound literals only.
    const std::pair<QString, QString> llegibles[] = {{parCondicions, QStringLiteral("C")}, {fFiltre, QStringLiteral("G")}};
    // The two texts are read with different prefixes so that their literals can share one map
    // without colliding.
    for (const auto& [text, prefix] : llegibles) {
        if (text.trimmed().isEmpty() || fNumTaula < 0)
            continue;
        const tZ72ExpressioUsuari e = Llegeix(text, prefix, false);
        if (!e.Ok) {
            // The empty string returned here looks the same as having no condition, which would
            // select the whole table. Compta and Executa therefore test fCondicioRefusada before
            // they use the clause.
            fCondicioRefusada = e.Error;
            return QString();
        }
        fParametres.insert(e.Parametres);
        parts << e.SQL;
    }
    if (fNumCamp >= 0) {
        const tZ72DefinicioCamp* camp = fDadesDeThread->Taules[size_t(fNumTaula)].DefCamps.Items(fNumCamp);
        // The field's own rule gives its SQL through the output argument; a blank one adds
        // nothing.
        if (camp->FnActiva) {
            QString expressio;
            camp->FnActiva(fNomCamp, true, expressio, QStringList(), QVariantList());
            if (!expressio.trimmed().isEmpty())
                parts << expressio;
        }
        if (camp->FnValida) {
            QString expressio;
            QString valor;
            camp->FnValida(fNomCamp, true, expressio, valor, false);
            // The value is put in parentheses to keep its precedence: the rule "&*2<100" with the
            // value "A+1" becomes "(A+1)*2<100". The value's literals can thus appear in the WHERE
            // clause too, so the count may need them as well.
            if (!expressio.trimmed().isEmpty())
                parts << QString(expressio).replace(u'&', QStringLiteral("(%1)").arg(parExpressioValor));
        }
    }
    QString w;
    // Parentheses around each part keep an OR inside it: "A=1 OR B=2" and "C=3" give "WHERE (A=1
    // OR B=2) AND (C=3)".
    for (const QString& p : parts)
        w += (w.isEmpty() ? QStringLiteral("WHERE (") : QStringLiteral(" AND (")) + p + QStringLiteral(")");
    return w;
}

bool tZ72CanviGlobal_B::LligaParametres(dal::Query& parQuery) const
{
    if (!parQuery.Prepare())
        return false;
    // Walks the names the statement uses, not the stored map, because a statement may need just
    // some of the literals: the dry run has no condition. A name without a stored value fails the
    // whole binding.
    for (const QString& nom : parQuery.ParamNames()) {
        const auto it = fParametres.constFind(nom);
        if (it == fParametres.constEnd() || !parQuery.SetParam(nom, it.value()))
            return false;
    }
    return true;
}

bool tZ72CanviGlobal_B::ProvaExpressio(const QString& parExpressioValor)
{
    ErrorText.clear();
    dal::Connection* c = Connexio();
    if (!c || !c->Connected() || fNumCamp < 0) {
        ErrorText = QStringLiteral("Tabla o campo no reconocido");
        return false;
    }
    // Tested before the emptiness check below, since a refused value is also empty and would
    // otherwise lose its specific reason.
    if (!fValorRefusat.isEmpty()) {
        ErrorText = fValorRefusat;
        return false;
    }
    if (parExpressioValor.trimmed().isEmpty() || !EsExpressioSQLUnica(parExpressioValor)) {
        ErrorText = QStringLiteral("La expresión no es una expresión SQL única");
        return false;
    }
    dal::Transaction t(*c);
    if (!t.Start()) {
        ErrorText = t.LastError().toString();
        return false;
    }
    // The condition 1=2 matches no record, yet the database still has to accept the field, the
    // expression and its bound values.
    dal::Query q(*c, QStringLiteral("UPDATE ") + fNomTaula + QStringLiteral(" SET ") + fNomCamp + u'=' +
                         parExpressioValor + QStringLiteral(" WHERE (1=2)"),
                 &t);
    const bool ok = LligaParametres(q) && q.Exec();
    if (!ok)
        ErrorText = q.LastError().toString();
    // Rolled back after success as well as failure; the trial never commits.
    t.Rollback();
    return ok;
}

bool tZ72CanviGlobal_B::Compta(const QString& parCondicio, qint64& parNum)
{
    ErrorText.clear();
    parNum = 0;
    dal::Connection* c = Connexio();
    if (!c || !c->Connected()) {
        ErrorText = QStringLiteral("Tabla no reconocida");
        return false;
    }
    if (!fCondicioRefusada.isEmpty()) {
        ErrorText = fCondicioRefusada;
        return false;
    }
    if (!EsExpressioSQLUnica(parCondicio)) {
        ErrorText = QStringLiteral("La condición no es una expresión SQL única");
        return false;
    }
    // The clause brings its own WHERE, so an empty one counts every record of the table.
    dal::Query q(*c, QStringLiteral("SELECT COUNT(*) FROM ") + fNomTaula + u' ' + parCondicio);
    if (!LligaParametres(q) || !q.Open()) {
        ErrorText = q.LastError().message;
        return false;
    }
    parNum = q.Eof() ? 0 : q.Value(0).toLongLong();
    return true;
}

bool tZ72CanviGlobal_B::Executa(const QString& parExpressioValor, const QString& parCondicio, qint64& parFiles)
{
    ErrorText.clear();
    parFiles = 0;
    dal::Connection* c = Connexio();
    if (!c || !c->Connected() || fNumCamp < 0) {
        ErrorText = QStringLiteral("Tabla o campo no reconocido");
        return false;
    }
    // The refusals are tested again here because the strings alone don't show them. If both texts
    // were refused, the value's reason is the one reported.
    if (!fValorRefusat.isEmpty() || !fCondicioRefusada.isEmpty()) {
        ErrorText = !fValorRefusat.isEmpty() ? fValorRefusat : fCondicioRefusada;
        return false;
    }
    if (!EsExpressioSQLUnica(parExpressioValor) || !EsExpressioSQLUnica(parCondicio)) {
        ErrorText = QStringLiteral("La expresión no es una expresión SQL única");
        return false;
    }
    dal::Transaction t(*c);
    if (!t.Start()) {
        ErrorText = t.LastError().toString();
        return false;
    }
    dal::Query q(*c, QStringLiteral("UPDATE ") + fNomTaula + QStringLiteral(" SET ") + fNomCamp + u'=' +
                         parExpressioValor + u' ' + parCondicio,
                 &t);
    if (!LligaParametres(q) || !q.Exec()) {
        ErrorText = q.LastError().toString();
        t.Rollback();
        return false;
    }
    // The count is set before the commit and put back to 0 if that fails, so the caller never gets
    // a number for changes that were not kept.
    parFiles = q.RowsAffected();
    if (!t.Commit()) {
        ErrorText = t.LastError().toString();
        t.Rollback();
        parFiles = 0;
        return false;
    }
    return true;
}

// ---- Dialog ---------------------------------------------------------------------------------

namespace {
// Numbers of interface texts. 856 and 857 go through TextAmbNumero; 854, 855 and 858 are shown
// with the reason after them.
constexpr int MissatgeCondicioIncorrecta = 854;
constexpr int MissatgeExpressioIncorrecta = 855;
constexpr int MissatgeConfirmaCanvi = 856;
constexpr int MissatgeCapRegistre = 857;
constexpr int MissatgeCanviFallat = 858;
constexpr int TitolAvis = 100;

// A message followed by what the program or the engine said about it.
QString AmbMotiu(const QString& parMissatge, const QString& parMotiu)
{
    return parMotiu.isEmpty() ? parMissatge : parMissatge + QStringLiteral("\xd") + parMotiu;
}

QString TextAmbNumero(int parId, qint64 parNum)
{
    // A text may mark the number as %d or %1: "Change %d records" with 12 gives "Change 12
    // records". A text with neither is returned as it is.
    QString t = Idioma().LlegeixText(parId);
    if (t.contains(QLatin1String("%d")))
        return t.replace(QLatin1String("%d"), QString::number(parNum));
    if (t.contains(QLatin1String("%1")))
        return t.arg(parNum);
    return t;
}
}  // namespace

TZ72CanviGlobal::TZ72CanviGlobal(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72CanviGlobal"));
    setProperty("HelpContext", 23320);
    PosaTag(Titol, 850);
    Titol->SetCaption(QStringLiteral("Cambio Global"));

    auto etiqueta = [this](const char* nom, int tag, const QString& text, int top) {
        auto* l = new tZ72Label(this);
        l->setObjectName(QLatin1String(nom));
        PosaTag(l, tag);
        l->SetCaption(text);
        l->move(18, top);
        return l;
    };
    Lcampo = etiqueta("Lcampo", 851, QStringLiteral("Campo"), 69);
    LValor = etiqueta("LValor", 852, QStringLiteral("Expresión Valor"), 96);
    LCondiciones = etiqueta("LCondiciones", 853, QStringLiteral("Condiciones Sustitución"), 123);

    Campo = new tZ72Descripcio(this);
    Campo->setObjectName(QStringLiteral("Campo"));
    Campo->setGeometry(154, 67, 345, 22);
    EValor = new tZ72Edit(this);
    EValor->setObjectName(QStringLiteral("EValor"));
    EValor->setGeometry(154, 94, 345, 22);
    EValor->setProperty("HelpContext", 23321);
    ECondiciones = new tZ72Edit(this);
    ECondiciones->setObjectName(QStringLiteral("ECondiciones"));
    ECondiciones->setGeometry(154, 121, 345, 22);
    ECondiciones->setProperty("HelpContext", 23322);
    LValor->setBuddy(EValor);
    LCondiciones->setBuddy(ECondiciones);
    setTabOrder(EValor, ECondiciones);
    setTabOrder(ECondiciones, BotoINT);
    // These three are watched because gaining focus refreshes the buttons, and because Backspace
    // on the button steps back to the conditions.
    for (QWidget* w : {static_cast<QWidget*>(EValor), static_cast<QWidget*>(ECondiciones),
                       static_cast<QWidget*>(BotoINT)})
        w->installEventFilter(this);

    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

// The dialog owns the back end. It is null until FormCreate runs, and deleting null does nothing.
TZ72CanviGlobal::~TZ72CanviGlobal() { delete fB; }

void TZ72CanviGlobal::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(520, 200 + BotoESC->height() + 10);
    setFixedSize(size());
    fNomTaula = Opcions.fBuscaValorOpcio(QStringLiteral("taula")).toString();
    fNomCamp = Opcions.fBuscaValorOpcio(QStringLiteral("camp")).toString();
    fFiltre = Opcions.fBuscaValorOpcio(QStringLiteral("filtre")).toString();
    Campo->SetCaption(fNomCamp);
    const int caption = Opcions.fBuscaValorOpcio(QStringLiteral("captionfinestra")).toInt();
    if (caption > 0)
        setWindowTitle(Idioma().LlegeixText(caption));
    // Without a context argument the back end uses the main thread's, the same one the colour
    // lookup below uses, so a table known to one is known to the other.
    fB = new tZ72CanviGlobal_B(fNomTaula, fNomCamp, fFiltre);
    EValor->setFocus();
    // With an unknown table the dialog still opens, showing the raw field name, but the change
    // cannot be started.
    if (!fB->TaulaConeguda()) {
        BotoINT->setEnabled(false);
        return;
    }
    const tZ72DefTaula& def = GLOB().ThreadPrincipal->Taules[size_t(GLOB().ThreadPrincipal->QuinaTaulaEs(fNomTaula))];
    Titol->setStyleSheet(QStringLiteral("color: %1;").arg(QColorGrid(def.Color).name()));
    Campo->SetCaption(fB->DescripcioCamp());
    // Comes last because PreparaModificacions decides the button states from the back end created
    // above.
    RefrescaBotonsSegonsPosicio();
}

void TZ72CanviGlobal::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    // Runs after the base class has set its states, and hides every control but the four this
    // dialog uses.
    for (int i = 0; i < NumControlsAModificar; ++i) {
        const auto c = tControlsAModificar(i);
        if (c != tBotoF1 && c != tBotoF3 && c != tBotoINT && c != tBotoESC)
            parModificacions[c].pVisible = false;
    }
    parModificacions[tBotoF3].pEnabled = fB && fB->TaulaConeguda() && fB->Connexio() != nullptr;
    parModificacions[tBotoINT].pEnabled = fB && fB->CampModificable();
}

void TZ72CanviGlobal::BotoF3Click()
{
    // The expression builder over one row of the table: its fields, the SQL functions; a condition
    // must give a Boolean. Its result replaces the focused edit's text.
    if (!fB || !fB->TaulaConeguda() || fB->Connexio() == nullptr)
        return;
    // Focus anywhere but in the conditions edit means that the builder works on the value.
    tZ72Edit* edit = focusWidget() == ECondiciones ? ECondiciones : EValor;
    dal::Query q(*fB->Connexio(), QStringLiteral("SELECT * FROM ") + NomTaula() + QStringLiteral(" {LIMIT(1)}"));
    if (!q.Open()) {
        MostraMissatge(q.LastError().message, mtError, mbOK, 0, windowTitle(), bdAceptar);
        return;
    }
    // The builder receives the open query through this handle, so the query must outlive the call;
    // both are locals of this method.
    const tZ72HandleObjecte handle(&q);
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("#tablas#"), NomTaula());
    o.fPosaValorOpcio(QStringLiteral("#querySQL#"), handle.Valor());
    o.fPosaValorOpcio(QStringLiteral("#funcionesSQL#"), QString());
    if (edit == ECondiciones)
        o.fPosaValorOpcio(QStringLiteral("#tiporesultado#"), QStringLiteral("B"));
    o.fPosaValorOpcio(QStringLiteral("#expresion#"), edit->text());
    // Leaving the builder without OK keeps the edit's text. On OK the result is read back from the
    // same option that carried the text in.
    if (MostraConstructorExpressions(TagDretAccesFinestra, o) != mrOk)
        return;
    edit->setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
    edit->setFocus();
    edit->selectAll();
}

void TZ72CanviGlobal::BotoINTClick()
{
    if (!fB || !fB->CampModificable())
        return;
    // Both texts must be blank to close here. A condition without a value goes on and is reported
    // as a wrong expression.
    if ((EValor->text() + ECondiciones->text()).trimmed().isEmpty()) {
        done(mrOk);
        return;
    }
    // The value comes first because the field's validation rule may embed it in the condition.
    const QString v = fB->ExpressioValor(EValor->text());
    if (!fB->ProvaExpressio(v)) {
        MostraMissatge(AmbMotiu(Idioma().LlegeixText(MissatgeExpressioIncorrecta), fB->ErrorText), mtInformation, mbOK, 0,
                       Idioma().LlegeixText(TitolAvis), bdAceptar);
        EValor->setFocus();
        return;
    }
    const QString w = fB->Condicio(ECondiciones->text(), v);
    qint64 n = 0;
    if (!fB->Compta(w, n)) {
        MostraMissatge(AmbMotiu(Idioma().LlegeixText(MissatgeCondicioIncorrecta), fB->ErrorText), mtInformation, mbOK, 0,
                       Idioma().LlegeixText(TitolAvis), bdAceptar);
        ECondiciones->setFocus();
        return;
    }
    if (n == 0) {
        MostraMissatge(TextAmbNumero(MissatgeCapRegistre, 0), mtInformation, mbOK, 0, Idioma().LlegeixText(TitolAvis),
                       bdAceptar);
        return;
    }
    if (MostraMissatge(TextAmbNumero(MissatgeConfirmaCanvi, n), mtInformation, mbYes | mbNo, 0,
                       Idioma().LlegeixText(TitolAvis), bdAceptar) != mrYes)
        return;
    qint64 files = 0;
    // Sends the same two strings that were tried and counted. Nothing in between rebuilds them, so
    // the stored literals still match their placeholders.
    if (!fB->Executa(v, w, files)) {
        // Nothing was changed: say so and leave the dialog open with what was typed.
        MostraMissatge(Idioma().LlegeixText(MissatgeCanviFallat) + QStringLiteral("\xd") + fB->ErrorText, mtError,
                       mbOK, 0, Idioma().LlegeixText(TitolAvis), bdAceptar);
        EValor->setFocus();
        return;
    }
    done(mrOk);
}

bool TZ72CanviGlobal::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (watched == EValor || watched == ECondiciones || watched == BotoINT))
        RefrescaBotonsSegonsPosicio();
    if (watched == BotoINT && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        ECondiciones->setFocus();
        // The key is consumed here; other events go on to the base class.
        return true;
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}
