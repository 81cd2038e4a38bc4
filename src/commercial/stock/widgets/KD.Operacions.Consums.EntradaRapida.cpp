/*
 * Lets the user write consumption lines one after another without opening the documents they
 * belong to. Each field reports its focus through Entra, which sets fPosicio; the buttons and F3
 * act according to that position. Leaving a field runs ValidaCamp, which both checks it and fills
 * dependent fields and the remembered article and account values. Confirma checks everything
 * again, builds one line from the fields and those values, and passes it to GravaLiniaRapida.
 * After a successful write the account fields are emptied and the article fields stay, ready for
 * the next account.
 */
#include "KD.Operacions.Consums.EntradaRapida.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.Consums.Cerca.h"
#include "KD.Operacions.Consums.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

// An empty answer, or one that is merely the id as digits, counts as missing and gives the
// default.
QString T(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? QString::fromUtf8(defecte) : t;
}

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
// Dereferences Principal() with no test, so it may be called only while the main thread's data
// exists.
dal::Connection& Connexio() { return Principal()->ConnexioEmpresa(); }

// Separates "no number" from zero: "" and "abc" give nullopt, "0" gives 0. Several checks below
// depend on that difference.
std::optional<qint64> Enter(const QString& t)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The inverse of reading a field: fixed decimals, with the dot changed to the program's decimal
// separator.
QString Text(Money m, int decimals)
{
    return QString::number(m.toDouble(), 'f', decimals).replace(u'.', DonaSeparadorDecimal());
}

// Focus entering a field tells the dialog where the user is.
class VigilaFocus : public QObject {
public:
    VigilaFocus(QObject* pare, std::function<void()> f) : QObject(pare), fEntra(std::move(f)) {}
    // Only watches: the event goes on to the base class, so the field still takes the focus
    // normally.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn)
            fEntra();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fEntra;
};

}  // namespace

TKDFAIC1F::TKDFAIC1F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDFAIC1F"));
    setWindowTitle(T(38600, "Gestión de Consumos"));
    int y = 64;
    // Builds one row, a label and its edit, wires the edit to its position and moves y down 32 for
    // the next. The label is named "L" plus the field's name, which the findChild calls below rely
    // on.
    const auto fila = [&](const char* nom, int id, const char* etiqueta, tZ72TipusDada tipus, int llarg,
                          tERCPosicio pos) {
        auto* l = new QLabel(T(id, etiqueta), this);
        l->setObjectName(QStringLiteral("L") + QString::fromLatin1(nom));
        l->setGeometry(24, y + 2, 150, 22);
        auto* e = new tZ72Edit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->SetTipus(tipus);
        e->SetMaxLength(llarg);
        e->Longitud = llarg;
        // The width follows the length with a floor of 40: 30 characters give 280, 8 give 82, and
        // a single one gives 40 instead of 19.
        e->setGeometry(180, y, std::max(40, llarg * 9 + 10), 24);
        l->setBuddy(e);
        e->installEventFilter(new VigilaFocus(e, [this, pos] { Entra(pos); }));
        e->OnValida = [this, pos, e](tZ72Edit*, QString& t, bool missatges) {
            // A check that rewrites its own field (a proposal, the price under its factor) leaves
            // that text, not the one typed, once the field is left.
            const QString abans = e->text();
            const bool ok = ValidaCamp(pos, missatges);
            // Writing to t hands the rewritten text back to the edit as the value to keep; it is
            // done only after a successful check that changed the field.
            if (ok && e->text() != abans)
                t = e->TextSenseFormat();
            return ok;
        };
        y += 32;
        return e;
    };
    Fecha = fila("Fecha", 38602, "&Fecha", tData, 8, poData);
    Articulo = fila("Articulo", 38603, "Código &Artículo", tCaracter, 13, poArticle);
    Articulo->Majuscules = true;
    DescripcionArticulo = fila("DescripcionArticulo", 38604, "D&escripción", tCaracter, 30, poDescripcioArticle);
    Cuenta = fila("Cuenta", 38605, "Número &Cuenta", tNumeric, 5, poClient);
    DCuenta = new QLabel(this);
    DCuenta->setObjectName(QStringLiteral("DCuenta"));
    DCuenta->setGeometry(250, Cuenta->y(), 280, 24);
    Documento = fila("Documento", 38606, "Número Docu&mento", tNumeric, 6, poDocument);
    DDocumento = new QLabel(this);
    DDocumento->setObjectName(QStringLiteral("DDocumento"));
    DDocumento->setGeometry(250, Documento->y(), 280, 24);
    Fase = fila("Fase", 38607, "Fa&se", tNumericPositiu, 1, poFase);
    LFase = findChild<QLabel*>(QStringLiteral("LFase"));
    Medidas = fila("Medidas", 38608, "Med&idas", tCaracter, 30, poMides);
    LMedidas = findChild<QLabel*>(QStringLiteral("LMedidas"));
    Unidades = fila("Unidades", 38609, "U&nidades", tNumeric, 11, poUnitats);
    LUnidades = findChild<QLabel*>(QStringLiteral("LUnidades"));
    if (!Formules()) {
        // Without calculation formulas the quantity and price rows move up into their place.
        for (QWidget* w : {static_cast<QWidget*>(Medidas), static_cast<QWidget*>(LMedidas),
                           static_cast<QWidget*>(Unidades), static_cast<QWidget*>(LUnidades)})
            w->hide();
        // Two rows of 32 were created and hidden, so y goes back by 64.
        y -= 64;
    }
    // Until an article with a quantity formula is typed there is nothing to measure.
    ActivaMides(false);
    // Boxes and quantity share one row, so y is saved before the first is built and restored for
    // the second. The boxes' own label is hidden because the quantity's label serves for both.
    const int yCaixes = y;
    CantidadCajas = fila("CantidadCajas", 38611, "Cajas / Can&tidad", tNumeric, 3, poQuantitatsCaixes);
    findChild<QLabel*>(QStringLiteral("LCantidadCajas"))->hide();
    y = yCaixes;
    Cantidad = fila("Cantidad", 38610, "Can&tidad", tMoneda, 11, poQuantitat);
    LCantidad = findChild<QLabel*>(QStringLiteral("LCantidad"));
    Cantidad->LongitudDecimals = DonaDecimalsQuantitat(Principal());
    PrecioUnitario = fila("PrecioUnitario", 38612, "Precio &Unitario", tMoneda, 12, poPreuUnitari);
    PrecioUnitario->LongitudDecimals = DonaDecimalsPreu(Principal());
    // Enter on the quantity goes straight to the confirm button.
    Cantidad->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        // The position is set before the focus moves, since the button has no focus watcher to set
        // it. If the check fails, the focus stays on the quantity; the key is consumed either way.
        if (Cantidad->Valida(true)) {
            fPosicio = poBotons;
            BotoINT->setFocus();
        }
        return true;
    };
    Documento->OnKeyDown = [this](tZ72Edit*, QKeyEvent* e) {
        if (e->key() == Qt::Key_F3) {
            BuscaDocument();
            return true;
        }
        return false;
    };
    // F3 in the article, its description and the account: their searches (the bar's F3 does the
    // same while it is enabled).
    for (tZ72Edit* camp : {Articulo, DescripcionArticulo, Cuenta})
        camp->OnKeyDown = [this, camp](tZ72Edit*, QKeyEvent* e) {
            // The F3 that ValidaCamp posts for an unknown article or account arrives here too, and
            // carries no modifier so that it passes this test.
            if (e->key() != Qt::Key_F3 || e->modifiers() != Qt::NoModifier)
                return false;
            if (camp == Cuenta)
                BuscaCompte();
            else
                BuscaArticle();
            return true;
        };
    if (Caixes()) {
        CantidadCajas->move(180, CantidadCajas->y());
        // The boxes field is 40 wide at x 180, so the quantity starts at 224.
        Cantidad->move(CantidadCajas->x() + CantidadCajas->width() + 4, Cantidad->y());
        LCantidad->setText(T(38611, "Cajas / Can&tidad"));
    } else {
        CantidadCajas->hide();
    }
    resize(560, Formules() ? 486 : 436);
    setStyleSheet(QStringLiteral("QLabel#Titol { color: rgb(128,0,128); }"));
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { Confirma(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] {
        // Goes by the remembered position and not by the focus, which may already be on the button
        // after the click.
        if (fPosicio == poDocument)
            BuscaDocument();
        else if (fPosicio == poArticle || fPosicio == poDescripcioArticle)
            BuscaArticle();
        else if (fPosicio == poClient)
            BuscaCompte();
    });
}

void TKDFAIC1F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    if (Titol)
        Titol->setText(T(38601, "Entrada Rápida"));
    // Proposes the user's working date; if it is not valid, the field keeps what it had.
    if (ExisteixGLOB() && GLOB().DataUsuari().isValid())
        Fecha->SetDate(GLOB().DataUsuari());
    Fecha->setFocus();
    RefrescaBotonsSegonsPosicio();
}

bool TKDFAIC1F::Caixes() const { return QuantitatCaixesActiva(Principal()); }
bool TKDFAIC1F::Formules() const { return DonaTipusVariables12(0, Principal()) == topc12_FormulesCalcul; }
bool TKDFAIC1F::Tracabilitat() const { return TracabilitatActiva(Principal()); }

void TKDFAIC1F::Avisa(const QString& parTexte)
{
    MostraMissatge(parTexte, mtWarning, mbOK, 0, T(175, "Atención"), bdAceptar);
}

void TKDFAIC1F::Beep() { SonaAvis(TipusAvis::Avis); }

bool TKDFAIC1F::MostraCerca(qint64 parCompte, QString& parDocument, QString& parDescripcio)
{
    // The true lets F3 in that window switch to the closed documents as well, unlike the search
    // from the main consumption window, which passes false.
    return BuscaConsumObert(parCompte, true, parDocument, parDescripcio);
}

// The position must be stored before the buttons are refreshed, because PreparaModificacions reads
// it.
void TKDFAIC1F::Entra(tERCPosicio parPosicio)
{
    fPosicio = parPosicio;
    if (parPosicio == poDescripcioArticle)
        ObreDescripcio();
    RefrescaBotonsSegonsPosicio();
}

void TKDFAIC1F::ObreDescripcio()
{
    // A negative Cursor means there is nothing to fill in, and the description and the measures'
    // length stay as they are.
    const tKDDescripcioRapida d = DescripcioAEditarRapida(DescripcionArticulo->text());
    if (d.Cursor < 0)
        return;
    DescripcionArticulo->setText(d.Text);
    DescripcionArticulo->AutoSelect = false;
    ModeSobreescriure = d.Sobreescriure;
    // The measures follow the description in the row's 30 characters.
    const int llarg = LongitudMidesRapida(d.Cursor);
    Medidas->SetMaxLength(llarg);
    Medidas->Longitud = llarg;
    Medidas->resize(llarg * 8 + 7, Medidas->height());
    // The field may still select its text as it takes the focus: the caret goes to its place
    // right after, unless the text has changed meanwhile.
    QPointer<tZ72Edit> e(DescripcionArticulo);
    QMetaObject::invokeMethod(
        this,
        [e, d] {
            if (e && e->text() == d.Text) {
                e->deselect();
                e->setCursorPosition(d.Cursor);
            }
        },
        Qt::QueuedConnection);
}

// The request alone is not enough: without calculation formulas the measures stay disabled even if
// an article asks for them.
void TKDFAIC1F::ActivaMides(bool parActiu)
{
    const bool actiu = parActiu && Formules();
    for (QWidget* w : {static_cast<QWidget*>(Medidas), static_cast<QWidget*>(LMedidas),
                       static_cast<QWidget*>(Unidades), static_cast<QWidget*>(LUnidades)})
        w->setEnabled(actiu);
}

// Recalculates the quantity from measures and units, and does nothing for an article without a
// formula, so a quantity typed by hand is kept.
void TKDFAIC1F::QuantitatDeMides()
{
    if (vFormulaCantidad.isEmpty())
        return;
    // The false asks for the quantity; the check of the quantity field passes true to get the
    // units back from it. An account not yet typed goes as 0.
    const Money q = CalculaQuantitatFormula(0, Articulo->text().trimmed(), QString::number(Enter(Cuenta->text()).value_or(0)),
                                            Medidas->text().trimmed(), QString(), QString(), Unidades->text().trimmed(),
                                            Cantidad->text().trimmed(), vFormulaCantidad, false, &Connexio());
    Cantidad->setText(Text(q, Cantidad->LongitudDecimals));
}

void TKDFAIC1F::BuscaArticle() { BuscaTaula(Articulo, QStringLiteral("KDART")); }
void TKDFAIC1F::BuscaCompte() { BuscaTaula(Cuenta, QStringLiteral("KDCLI")); }

// Shared by the article and account searches. An unknown table, a cancelled search or a blank pick
// leaves the field untouched.
void TKDFAIC1F::BuscaTaula(tZ72Edit* parCamp, const QString& parTaula)
{
    tZ72DadesDeThread* t = Principal();
    const int codi = t ? t->QuinaTaulaEs(parTaula) : -1;
    if (codi < 0)
        return;
    QString valor = parCamp->text().trimmed();
    if (ObreCerca(codi, valor) != BuscaF3Triat || valor.trimmed().isEmpty())
        return;
    parCamp->setText(valor.trimmed());
    parCamp->setFocus();
    // The pick is checked at once (the dialog may not have the focus back yet), then confirmed
    // as if typed.
    ValidaCamp(parCamp == Cuenta ? poClient : poArticle, true);
    // Posted and not sent, so the Enter is handled after this method has returned and the pick has
    // been checked.
    QCoreApplication::postEvent(parCamp, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

qint64 TKDFAIC1F::ObreCerca(int parCodi, QString& parValor) { return ExecutaBuscaF3Valor(parCodi, 1, parValor); }

// The base class prepares its defaults first, and this then overrides them. It reads fPosicio and
// the account's text, so it has to run again whenever either changes; callers do that through
// RefrescaBotonsSegonsPosicio.
void TKDFAIC1F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const tControlsAModificar amagat : {tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF1,
                                             tBotoF2, tBotoF4, tBotoANT, tBotoSIG, tBotoINS, tBotoSUP})
        m[amagat].pVisible = false;
    const bool compteZero = Cuenta && Cuenta->text().trimmed() == u"0";
    m[tBotoF3].pVisible = true;
    // Articles in the article and its description, customers in the account, the account's open
    // documents in the number (not for account 0).
    m[tBotoF3].pEnabled = fPosicio == poArticle || fPosicio == poDescripcioArticle || fPosicio == poClient ||
                          (fPosicio == poDocument && Cuenta && !Cuenta->text().trimmed().isEmpty() && !compteZero);
    m[tBotoINI].pVisible = true;
    m[tBotoINI].pEnabled = true;
    m[tBotoINI].pTipusImatge = tBoto_INI_Cancelar;
    m[tBotoFIN].pVisible = true;
    // On the buttons there is nowhere further to jump. On the document field the button proposes a
    // number instead of jumping, and shows another image for it.
    m[tBotoFIN].pEnabled = fPosicio != poBotons;
    m[tBotoFIN].pTipusImatge = fPosicio == poDocument ? tBoto_FIN_Ultim : tBoto_FIN_Final;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTipusImatge = tBoto_INT_Aceptar;
    m[tBotoESC].pVisible = true;
    m[tBotoESC].pEnabled = true;
}

// More than a test: a successful check also fills descriptions, prices, quantities and the values
// Confirma later writes. False means the field is not acceptable. parMissatges decides whether the
// user gets a message or search, or at most a beep.
bool TKDFAIC1F::ValidaCamp(tERCPosicio parPosicio, bool parMissatges)
{
    switch (parPosicio) {
    case poData: {
        // A blank date passes, because Confirma puts the user's date in its place.
        if (Fecha->text().trimmed().isEmpty())
            return true;
        const QDateTime d = Fecha->Date();
        const int exercici = Principal() ? Principal()->Exercici().toInt() : 0;
        if (!d.isValid() || d.date().year() != exercici) {
            if (parMissatges)
                Avisa(T(38552, "La fecha no pertenece al ejercicio."));
            return false;
        }
        return true;
    }
    case poArticle: {
        const QString codi = Articulo->text().trimmed().toUpper();
        if (codi.isEmpty())
            return false;
        // "0" stands for a line without an article. The box units and both formulas are cleared so
        // that those of the previous article do not act on it, and the user goes on to type the
        // description.
        if (codi == u"0") {
            vUnidadesCaja = Money();
            vFormulaCantidad.clear();
            vFormulaFactorPrecio.clear();
            ActivaMides(false);
            DescripcionArticulo->setFocus();
            return true;
        }
        const auto a = LlegeixArticleRapida(Connexio(), codi);
        if (!a) {
            // The field is emptied and its search opens.
            Articulo->clear();
            // Posting the key lets this check finish before the search opens; opened directly, it
            // would run inside the field's own validation.
            if (parMissatges)
                QCoreApplication::postEvent(Articulo, new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier));
            else
                Beep();
            return false;
        }
        // The code as stored replaces the one typed, so later lookups use the same spelling.
        Articulo->setText(a->Codi);
        DescripcionArticulo->setText(a->Descripcio);
        vSeccion = a->Seccio;
        // The formula is kept only when the company works with formulas; otherwise it is empty and
        // the measures are switched off by the next line.
        vFormulaCantidad = Formules() ? a->FormulaQuantitat : QString();
        ActivaMides(!vFormulaCantidad.isEmpty());
        vUnidadesCaja = Caixes() ? a->UnitatsCaixa : Money();
        vFormulaFactorPrecio = a->FormulaPreu;
        // The article's own average cost, 0 included (never the price of the article before),
        // under its section's price factor.
        vPrecioUnitario = CostAmbFactorSeccio(Connexio(), a->Codi, Enter(Cuenta->text()).value_or(0), a->CostMig,
                                              vFormulaFactorPrecio);
        MostraPreu(vPrecioUnitario);
        return true;
    }
    case poPreuUnitari: {
        // A price typed goes under the article's factor, as the grid's cost cell does.
        const QString codi = Articulo->text().trimmed();
        const Money preu = PrecioUnitario->TextAsCurrency();
        // Only a price that differs from the one last shown gets the factor. With a factor that
        // doubles, a typed 10 becomes 20; leaving the field again finds 20 equal to fPreuMostrat
        // and keeps it, where a plain check would make it 40.
        if (preu != fPreuMostrat && !vFormulaFactorPrecio.isEmpty() && !codi.isEmpty() && codi != u"0" &&
            !PrecioUnitario->text().trimmed().isEmpty())
            MostraPreu(CostAmbFactorSeccio(Connexio(), codi, Enter(Cuenta->text()).value_or(0), preu,
                                           vFormulaFactorPrecio));
        return true;
    }
    case poMides:
    case poUnitats:
        QuantitatDeMides();
        return true;
    case poDescripcioArticle:
    case poBotons: return true;
    case poClient: {
        // Leaving the account blank means account 0, internal consumption.
        if (Cuenta->text().trimmed().isEmpty())
            Cuenta->setText(QStringLiteral("0"));
        const auto compte = Enter(Cuenta->text());
        // Account 0 is looked up like the others, and its warehouse is used; its name alone is
        // replaced by the fixed text.
        const auto c = compte ? LlegeixCompteRapida(Connexio(), *compte) : std::nullopt;
        if (!c) {
            // The field is emptied and the customers' search opens.
            Cuenta->clear();
            if (parMissatges)
                QCoreApplication::postEvent(Cuenta, new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier));
            else
                Beep();
            return false;
        }
        DCuenta->setText(*compte == 0 ? T(38615, "Consumo interno") : c->Nom);
        // The phase belongs to internal consumption; for a customer's account it is disabled, and
        // Confirma writes 0.
        Fase->setEnabled(*compte == 0);
        LFase->setEnabled(*compte == 0);
        vAlmacen = c->Magatzem;
        // A quantity of 1 is proposed only when neither formulas nor boxes are in use, since those
        // work the quantity out themselves and a 1 already there would keep the boxes from doing
        // so.
        if (Cantidad->text().trimmed().isEmpty() && !Formules() && !Caixes())
            Cantidad->setText(Text(Money::fromInteger(1), Cantidad->LongitudDecimals));
        RefrescaBotonsSegonsPosicio();
        return true;
    }
    case poDocument: {
        const auto compte = Enter(Cuenta->text());
        if (!compte)
            return false;
        const auto numero = Enter(Documento->text());
        // Blank, non-numeric and 0 all ask for a proposal, which is accepted at once without the
        // checks below.
        if (!numero || *numero == 0) {
            Documento->setText(QString::number(ProposaNumeroConsum(Connexio(), *compte)));
            return true;
        }
        // The limit applies to the absolute value and is itself excluded, so negative numbers pass
        // within the same range.
        if (qAbs(*numero) >= LimitNumeroConsum)
            return false;
        if (*compte == 0) {
            // The manufacturing order of that number, by its internal number.
            DDocumento->setText(DescripcioOrdreFabricacio(Connexio(), *numero));
            DDocumento->show();
        }
        // Checked while leaving the field so the user learns early; GravaLiniaRapida can still
        // answer Tancat if the document is closed before the line is written.
        if (ConsumTancat(Connexio(), *compte, *numero)) {
            if (parMissatges)
                Avisa(T(38551, "El documento está cerrado."));
            return false;
        }
        return true;
    }
    case poFase: {
        const auto fase = Enter(Fase->text());
        // Compares an optional with 0: a customer's account skips the phase check, and so does a
        // blank account, since an empty optional differs from 0.
        if (Enter(Cuenta->text()) != 0)
            return true;
        if (!fase || *fase < 1 || *fase > 9) {
            if (parMissatges)
                Avisa(T(38553, "Falta la fase."));
            return false;
        }
        return true;
    }
    case poQuantitatsCaixes: {
        const QString codi = Articulo->text().trimmed();
        const Money caixes = CantidadCajas->TextAsCurrency();
        // Boxes fill in the quantity only while it is zero: 3 boxes of 12 units give 36, but a
        // quantity already typed is kept. Articles with no units per box and lines without an
        // article are left alone.
        if (!codi.isEmpty() && codi != u"0" && caixes != Money() && Cantidad->TextAsCurrency() == Money() &&
            vUnidadesCaja != Money())
            Cantidad->setText(Text(Money::fromDouble(caixes.toDouble() * vUnidadesCaja.toDouble()),
                                   Cantidad->LongitudDecimals));
        return true;
    }
    case poQuantitat:
        // Blank becomes 1, while a typed 0 stays and is refused later by Confirma.
        if (Cantidad->text().trimmed().isEmpty())
            Cantidad->setText(Text(Money::fromInteger(1), Cantidad->LongitudDecimals));
        // The units the quantity makes under the formula, whole (halves away from zero, as
        // every rounding of the program).
        if (Formules() && !vFormulaCantidad.isEmpty())
            Unidades->setText(Text(CalculaQuantitatFormula(0, Articulo->text().trimmed(),
                                                           QString::number(Enter(Cuenta->text()).value_or(0)),
                                                           Medidas->text().trimmed(), QString(), QString(), QString(),
                                                           Cantidad->text().trimmed(), vFormulaCantidad, true, &Connexio()),
                                   0));
        return true;
    }
    return true;
}

// Every price the program puts in the field goes through here, so that the price check can
// recognise it as its own.
void TKDFAIC1F::MostraPreu(Money parPreu)
{
    PrecioUnitario->setText(Text(parPreu, PrecioUnitario->LongitudDecimals));
    // Read back from the field and not copied from parPreu, because the text is rounded. With two
    // decimals, 1.2345 shows as 1.23; remembering 1.2345 would make the untouched field look like
    // a price typed by the user.
    fPreuMostrat = PrecioUnitario->TextAsCurrency();
}

void TKDFAIC1F::ProposaDocument()
{
    const auto compte = Enter(Cuenta->text());
    if (!compte) {
        Beep();
        Cuenta->setFocus();
        return;
    }
    // The same proposal as leaving the field empty: 1 for the account's first document.
    Documento->setText(QString::number(ProposaNumeroConsum(Connexio(), *compte)));
    // Goes to the next field that still needs filling: the phase for internal consumption,
    // otherwise the boxes when shown, or the quantity.
    if (*compte == 0)
        Fase->setFocus();
    else if (CantidadCajas->isVisible())
        CantidadCajas->setFocus();
    else
        Cantidad->setFocus();
}

void TKDFAIC1F::BuscaDocument()
{
    const auto compte = Enter(Cuenta->text());
    // Internal consumption has no search here, which matches F3 being disabled for account 0.
    if (!compte || *compte == 0)
        return;
    QString document, descripcio;
    if (!MostraCerca(*compte, document, descripcio) || document.trimmed().isEmpty())
        return;
    Documento->setText(document.trimmed());
    DDocumento->setText(descripcio);
    DDocumento->show();
    if (CantidadCajas->isVisible())
        CantidadCajas->setFocus();
    else
        Cantidad->setFocus();
}

void TKDFAIC1F::BotoFINClick()
{
    // On the document this means "propose the number"; anywhere else it jumps to the confirm
    // button.
    if (fPosicio == poDocument) {
        ProposaDocument();
        return;
    }
    // Set by hand because the button does not report its focus, and before the refresh that reads
    // it.
    fPosicio = poBotons;
    BotoINT->setFocus();
    RefrescaBotonsSegonsPosicio();
}

// Starts over from the date: the article and its description go too, which NetejaCompte alone
// leaves in place.
void TKDFAIC1F::BotoINIClick()
{
    Articulo->clear();
    DescripcionArticulo->clear();
    NetejaCompte();
    if (ExisteixGLOB() && GLOB().DataUsuari().isValid())
        Fecha->SetDate(GLOB().DataUsuari());
    Fecha->setFocus();
}

// Empties what belongs to one account's line. The date, the article, its description and the price
// are kept, so the same article can be booked to another account straight away.
void TKDFAIC1F::NetejaCompte()
{
    for (tZ72Edit* e : {Cuenta, Documento, Fase, Medidas, Unidades, CantidadCajas, Cantidad})
        e->clear();
    DCuenta->clear();
    DDocumento->clear();
    // The phase is enabled again because the account is now unknown; the next account check
    // decides.
    Fase->setEnabled(true);
    LFase->setEnabled(true);
}

// Returns true only once the line has been written. The cheap tests on the fields come first, then
// those that read the database, and the write last. A refusal leaves the fields filled, so the
// user can correct them and try again.
bool TKDFAIC1F::Confirma()
{
    // Beeps, moves to the field at fault and returns false, so a refusal fits in one return
    // statement.
    const auto focus = [this](tZ72Edit* e) {
        Beep();
        e->setFocus();
        return false;
    };
    if (Articulo->text().trimmed().isEmpty())
        return focus(Articulo);
    if (Cuenta->text().trimmed().isEmpty())
        return focus(Cuenta);
    if (Documento->text().trimmed().isEmpty())
        return focus(Documento);
    const auto compte = Enter(Cuenta->text());
    const auto numero = Enter(Documento->text());
    if (!compte)
        return focus(Cuenta);
    if (!numero || *numero == 0 || qAbs(*numero) >= LimitNumeroConsum)
        return focus(Documento);
    const auto fase = Enter(Fase->text());
    // An internal line needs a phase from 1 to 9; for other accounts the field is not looked at.
    if (*compte == 0 && (!fase || *fase <= 0 || *fase > 9))
        return focus(Fase);
    const Money quantitat = Cantidad->TextAsCurrency();
    // Zero or blank is refused, while a negative quantity goes through.
    if (quantitat == Money())
        return focus(Cantidad);
    // The article must still be one (the price typed stays); the date, account and document are
    // checked again as leaving them does, the messages included.
    if (Articulo->text().trimmed() != u"0" && !LlegeixArticleRapida(Connexio(), Articulo->text()))
        return focus(Articulo);
    // The account check also refreshes vAlmacen, which is copied into the line below, so it must
    // come before the line is built.
    for (tERCPosicio p : {poData, poClient, poDocument})
        if (!ValidaCamp(p, true)) {
            Beep();
            return false;
        }

    tKDLiniaRapida l;
    // A blank date takes the user's date, and if that is not valid either, the next line falls
    // back to today's.
    const QDateTime data = Fecha->text().trimmed().isEmpty() ? GLOB().DataUsuari() : Fecha->Date();
    l.Data = data.isValid() ? data.date() : QDate::currentDate();
    l.Codi = Articulo->text().trimmed();
    // The measures go after the description.
    l.Descripcio = (DescripcionArticulo->text().trimmed() + u' ' + (Formules() ? Medidas->text().trimmed() : QString()))
                       .trimmed();
    l.Compte = *compte;
    l.Numero = *numero;
    l.Fase = *compte == 0 && fase ? int(*fase) : 0;
    l.Caixes = Caixes() ? CantidadCajas->TextAsCurrency() : Money();
    l.Quantitat = quantitat;
    l.Preu = PrecioUnitario->TextAsCurrency();
    // vSeccion may still hold the previous article's section, because typing "0" does not clear
    // it; a line without an article is therefore written with none.
    l.Seccio = l.Codi == u"0" ? std::nullopt : vSeccion;
    l.Magatzem = vAlmacen;
    l.Usuari = ExisteixGLOB() ? GLOB().LUsuari() : QString();
    tKDOpcionsRapida o;
    o.Tracabilitat = Tracabilitat();
    o.Caixes = Caixes();
    // The document's rows' user-defined fields go to the new rows as they are written.
    o.CampsExtra = Principal();
    QString error;
    qint64 numDoc = 0;
    // Only Gravada goes on past the switch. A closed or locked document sends the user back to its
    // number to choose another; the remaining outcomes show the error text and leave the focus
    // where it is.
    switch (GravaLiniaRapida(Connexio(), l, o, &error, &numDoc)) {
    case tKDResultatRapida::Gravada: break;
    case tKDResultatRapida::Tancat:
        Avisa(T(38551, "El documento está cerrado."));
        Documento->setFocus();
        return false;
    case tKDResultatRapida::Bloquejat:
        Avisa(QStringLiteral("Otro usuario está modificando el consumo %1. Inténtelo más tarde.").arg(*numero));
        Documento->setFocus();
        return false;
    case tKDResultatRapida::Ocupat:
    case tKDResultatRapida::Error:
        Avisa(QStringLiteral("No se ha podido guardar la línea.\n") + error);
        return false;
    }
    // One entry for each written line, so a document that received two lines appears twice.
    DocumentsGravats.append(numDoc);
    NetejaCompte();
    Cuenta->setFocus();
    // The position is set explicitly so that the buttons are refreshed for the account field.
    fPosicio = poClient;
    RefrescaBotonsSegonsPosicio();
    return true;
}

// Runs the dialog modally and returns when it closes; the caption travels as an option, and no
// result is handed back.
void MostraEntradaRapidaConsums(const QString& parCaption)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), parCaption);
    MostraFinestraModalAmbOpcions<TKDFAIC1F>(OperacioConsums, o);
}
