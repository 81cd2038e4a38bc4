/*
 * Implements the window that edits promotions in table KDPRM, together with the back end that
 * moves values between its controls and the table. A promotion applies to an article, a section or
 * a department, and that scope decides which of three columns holds the code typed in a single
 * editor. Changing the scope therefore reshapes the code editor, and loading or saving a record
 * must handle the scope before the code. Typed codes pass through the window's validator, which
 * asks the back end for the article or section row and fills the descriptive labels beside the
 * editors. Before a record is accepted, the code is validated again and the date, quantity and
 * price limits are compared. Printing, F2 links and F3 searches depend on the window state and on
 * the focused control.
 */
#include "KD.Operacions.MantenimentPRM.h"

#include "KD.Llistes.Promocions.KDPOFX.h"
#include "Z72.Finestres.Llistat.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Promocions.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.DBGrid.h"
#include "KD.Calc.Schema.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Text.h"

#include <QApplication>

// The window pointer that MostraPromocions hands to ObreFinestraMDI.
TKDPOMF* KDPOMF = nullptr;

namespace {

constexpr TColor kColor = 16512;

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

// Gives the main thread's data, or null while the global object does not exist, so callers test it
// and either fall back to defaults or do nothing.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// Turns a validation result into the text that Avisa shows; the Spanish wording is the reserve for
// a missing language text. An id not listed gives an empty string, so a new check needs its own
// case here.
QString MissatgePromocio(int id)
{
    switch (id) {
    case TextPromocioArticleNoTrobat: return Text(id, "El artículo no existe.");
    case TextPromocioSenseCodi: return Text(id, "Falta el código o el número de la promoción.");
    case TextPromocioSeccioNoTrobada: return Text(id, "La sección no existe.");
    case TextPromocioDatesCreuades: return Text(id, "La fecha final es anterior a la inicial.");
    case TextPromocioQuantitatsCreuades: return Text(id, "La cantidad máxima es menor que la mínima.");
    case TextPromocioPreusCreuats: return Text(id, "El precio máximo es menor que el mínimo.");
    case TextPromocioArticleZero: return Text(id, "El artículo 0 no puede tener promociones.");
    default: return QString();
    }
}

// Formats an article price for the labels beside the sale price editors. A zero price gives an
// empty string, so an article without that price shows a blank label instead of 0.00.
QString PintaPreu(const QVariant& valor)
{
    const Money m = VariantAMoneda(valor);
    if (m == Money())
        return QString();
    // Without main thread data two decimals are assumed.
    tZ72DadesDeThread* t = Principal();
    const int decimals = t ? t->ValorINI(QStringLiteral("I_DEC_PREC")).toInt() : 2;
    // Thousands grouped, exactly the price decimals, a minus sign for negatives.
    const qint64 u = ArrodoneixMoneda(decimals, m).units();
    // The digits are taken from the absolute value because division and remainder of a negative
    // number would both carry the sign; the minus is put in front once, at the end.
    const qint64 a = u < 0 ? -u : u;
    QString enter = QString::number(a / Money::Scale);
    // Separators go in from the right, so the positions still to be visited do not shift: 1234567
    // gets one at 4, then one at 1, giving 1, 234 and 567.
    for (int i = int(enter.size()) - 3; i > 0; i -= 3)
        enter.insert(i, DonaSeparadorMilers());
    QString text = (u < 0 ? QStringLiteral("-") : QString()) + enter;
    if (decimals > 0) {
        // The fraction is padded to four digits before it is cut, otherwise 500 units would read
        // as 5 tenths instead of 0500. The amount is already rounded, so cutting to the price
        // decimals drops only zeros; more than four decimals are filled with zeros.
        const QString fraccio = QStringLiteral("%1").arg(a % Money::Scale, 4, 10, QLatin1Char('0'));
        text += DonaSeparadorDecimal() + fraccio.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    }
    return text;
}

}  // namespace

tKDPOMF_B::tKDPOMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner) { NomTaula = QStringLiteral("KDPRM"); }

void tKDPOMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDPRM");
    TZ72MANTRF_B::ObraTaules();
}

// Copies the editors to the table fields. The base class does the general transfer first, and this
// pass then settles the three kinds of control it treats specially: the scope, the code whose
// column depends on it, and the check boxes.
void tKDPOMF_B::fActualitzaDeValorsEditorsACampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    TZ72MANTRF_B::fActualitzaDeValorsEditorsACampsTaula(parLlistaObj, parTaula);
    tZ72Taula* t = parTaula ? parTaula : Taula.get();
    // The scope read from the combo is kept for the code editor later in the same loop, so the
    // combo must precede that editor in the list; CarregaLlistaObjectes arranges this. Until the
    // combo is met, the article scope is assumed.
    QString ambit = QStringLiteral("A");
    for (QObject* o : parLlistaObj) {
        const QString nom = o->objectName().toLower();
        if (auto* c = qobject_cast<tZ72ComboBox*>(o); c && nom == QLatin1String("ambit")) {
            // A combo with nothing chosen is moved to its first item, the article scope, so that a
            // scope is stored. Its original value is set to the same index to keep the two in
            // step.
            if (c->currentIndex() < 0) {
                c->setCurrentIndex(0);
                c->vOriginal = 0;
            }
            ambit = c->ValorFitxer();
            t->SetFieldByName(QStringLiteral("O_AMBITO"), ambit);
        } else if (auto* e = qobject_cast<tZ72Edit*>(o); e && nom == QLatin1String("codigo_numero")) {
            // Only the code field of the scope is kept.
            const QString camp = CampCodiAmbitPromocio(ambit);
            const QString text = e->TextSenseFormat().trimmed();
            // All three code columns are set to null before one is written, so a promotion changed
            // from an article to a section does not keep the old article code. An empty editor
            // leaves the three null.
            for (const char* c : {"O_COD_ART", "O_COD_SEC", "O_COD_DEP"})
                t->SetFieldByName(QLatin1String(c), QVariant());
            if (!text.isEmpty())
                t->SetFieldByName(camp, camp == QLatin1String("O_COD_ART") ? QVariant(text) : QVariant(TextAEnter(text)));
        } else if (auto* cb = qobject_cast<tZ72CheckBox*>(o); cb && !cb->CampTaula.isEmpty()) {
            t->SetFieldByName(cb->CampTaula, cb->ValorCampAFitxer());
        }
    }
}

// Fills the editors from the table. The code editor is given the column, type, length and case of
// the stored scope before its text, so a section number is not handled with the settings of an
// article code.
void tKDPOMF_B::CarregaEditorsDeCampsTaula(const tZ72LlistaObjectes& parLlistaObj, tZ72Taula* parTaula)
{
    TZ72MANTRF_B::CarregaEditorsDeCampsTaula(parLlistaObj, parTaula);
    tZ72Taula* t = parTaula ? parTaula : Taula.get();
    const QString ambit = t->FieldByName(QStringLiteral("O_AMBITO")).toString().trimmed();
    for (QObject* o : parLlistaObj) {
        const QString nom = o->objectName().toLower();
        if (auto* c = qobject_cast<tZ72ComboBox*>(o); c && nom == QLatin1String("ambit")) {
            // Changing the combo can run AmbitChange, which empties the code editor. The scope is
            // thus loaded before the code, whose text is written in a later turn of this loop.
            c->SetValorFitxer(ambit.isEmpty() ? QStringLiteral("A") : ambit);
            c->vOriginal = c->currentIndex();
        } else if (auto* e = qobject_cast<tZ72Edit*>(o); e && nom == QLatin1String("codigo_numero")) {
            const QString camp = CampCodiAmbitPromocio(ambit);
            const bool article = camp == QLatin1String("O_COD_ART");
            e->CampTaula = camp;
            e->SetTipus(article ? tCaracter : tNumeric);
            e->SetMaxLength(article ? 13 : camp == QLatin1String("O_COD_SEC") ? 3 : 1);
            e->Majuscules = article;
            const QVariant v = t->FieldByName(camp);
            e->setText(v.isNull() ? QString() : v.toString().trimmed());
            e->vOriginal = e->text();
        } else if (auto* cb = qobject_cast<tZ72CheckBox*>(o); cb && !cb->CampTaula.isEmpty()) {
            cb->PosaValorCampDeFitxer(t->FieldByName(cb->CampTaula).toString().trimmed());
        }
    }
}

// Looks up an article by the typed text and returns the fields the window shows. An empty map
// means not found, which is how the validator tests for failure.
QVariantMap tKDPOMF_B::ValidaCodiArticle(const QString& parArticle)
{
    tZ72Opcions fila;
    QVariantMap r;
    if (!BuscaFilaArticle(parArticle, fila, Principal()))
        return r;
    for (const char* camp : {"A_CODIGO", "A_DESCRIP", "A_P_VENTA1", "A_P_VENTA2", "A_P_VENTA3", "A_DTO_PV2"})
        r.insert(QLatin1String(camp), fila.fBuscaValorOpcio(QLatin1String(camp)));
    return r;
}

// Finds the name of a section or department. Both are rows of KDSEC, a department being the
// section numbered with its digit times 100: department 3 is looked up as 300, section 3 as 3. The
// map is empty both when there is no row and when the query does not open.
QVariantMap tKDPOMF_B::ValidaNumeroSeccioDepartament(const QString& parNumero, bool parEsDepartament)
{
    QVariantMap r;
    const int n = TextAEnter(parNumero.trimmed()) * (parEsDepartament ? 100 : 1);
    dal::Query q(Taula->Connexio(), QStringLiteral("SELECT S_NUMERO,S_NOMBRE FROM KDSEC WHERE S_NUMERO=:par0"));
    q.SetParam(QStringLiteral("par0"), n);
    if (q.Open() && !q.Eof()) {
        r.insert(QStringLiteral("S_NUMERO"), q.Value(0));
        r.insert(QStringLiteral("S_NOMBRE"), q.Value(1).toString().trimmed());
    }
    return r;
}

// Builds the controls by hand, with y as the running row position. Object names matter here:
// Editor, ComprovaRegistre, ObraTaules and the back end find controls by them, so a rename must be
// made in each of those places too.
TKDPOMF::TKDPOMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDPOMF"));
    ColorMarcs = kColor;
    SetBackEnd(new tKDPOMF_B(this));
    TitolFitxer->setText(Text(34000, "Fichero de Promociones"));
    setWindowTitle(TitolFitxer->text());

    Codi->CampTaula = QStringLiteral("O_NOMPRO");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(30);
    Codi->Longitud = 30;
    Codi->Majuscules = false;
    // Promotions have no separate description, so the inherited description editor is unbound from
    // the table and hidden.
    Descrip->CampTaula.clear();
    Descrip->hide();
    if (LabelCodi)
        LabelCodi->SetCaption(Text(34001, "&Nombre Promoción"));
    if (LabelDescrip)
        LabelDescrip->hide();

    QWidget* p = PanellPrincipal;
    const int xl = 16, xe = 190;
    int y = 84;
    fCamps.Etiqueta(p, "LAmbit", xl, y, 34002, "Ámbito");
    Ambit = new tZ72ComboBox(p);
    Ambit->setObjectName(QStringLiteral("Ambit"));
    Ambit->CampTaula = QStringLiteral("O_AMBITO");
    Ambit->SetItems({Text(33620, "Artículo"), Text(33621, "Sección"), Text(33622, "Departamento")});
    // These stored values pair by position with the captions above, so both lists must keep the
    // same order.
    Ambit->SetItemsFitxer({QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("D")});
    Ambit->setGeometry(xe, y, 150, 22);
    // Connected after the items are filled, since filling can change the current index and
    // AmbitChange uses the code editor, which is created further down.
    connect(Ambit, &QComboBox::currentIndexChanged, this, [this](int) { AmbitChange(); });
    fCamps.Etiqueta(p, "LCodigo_Numero", xl, y += 30, 34003, "Código / Número");
    Codigo_Numero = new tZ72Edit(p);
    Codigo_Numero->setObjectName(QStringLiteral("Codigo_Numero"));
    Codigo_Numero->CampTaula = QStringLiteral("O_COD_ART");
    Codigo_Numero->SetTipus(tCaracter);
    Codigo_Numero->SetMaxLength(13);
    Codigo_Numero->Longitud = 13;
    Codigo_Numero->Majuscules = true;
    Codigo_Numero->setGeometry(xe, y, 130, 22);
    Codigo_Numero->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return Codigo_NumeroValida(text, missatges); };
    DescPromo = new tZ72Descripcio(p);
    DescPromo->setObjectName(QStringLiteral("DescPromo"));
    DescPromo->setGeometry(xe + 140, y, 300, 22);

    for (int n = 0; n < 3; ++n) {
        y += 30;
        tZ72Edit* pv = fCamps.Afegeix(p, QStringLiteral("PVENTA%1").arg(n + 1), QStringLiteral("O_P_VENTA%1").arg(n + 1),
                                      tMoneda, 12, 4, xl, y, xe, 110, 34007 + n, "Precio Venta");
        // Refuses a negative sale price; zero and an empty text that reads as zero pass.
        pv->OnValida = [](tZ72Edit*, QString& text, bool) { return TextAMoneda(text.trimmed()) >= Money(); };
        P_VENTA[n] = new tZ72Descripcio(p);
        P_VENTA[n]->setObjectName(QStringLiteral("P_VENTA%1").arg(n + 1));
        P_VENTA[n]->setGeometry(xe + 120, y, 100, 22);
        fCamps.Afegeix(p, QStringLiteral("DTOPV%1").arg(n + 1), QStringLiteral("O_DTO_PV%1").arg(n + 1), tNumericPositiu,
                       2, 0, xe + 240, y, xe + 300, 40, 34010 + n, "% Dto");
    }
    DTO2 = new tZ72Descripcio(p);
    DTO2->setObjectName(QStringLiteral("DTO2"));
    // After the loop y is on the third price row, so y - 30 is the second one: with rows at 144,
    // 174 and 204 the label lands at 174, beside the second discount, which is the one it shows
    // for the article.
    DTO2->setGeometry(xe + 350, y - 30, 40, 22);
    fCamps.Afegeix(p, "CANT_SC", "O_CANT_SC", tNumericPositiu, 12, 4, xl, y += 30, xe, 110, 34013, "Cantidad sin Cargo");
    fCamps.Afegeix(p, "DataIni", "O_FECH_INI", tData, 8, 0, xl, y += 30, xe, 100, 34016, "Fecha Doc. Inicial");
    fCamps.Afegeix(p, "DataFi", "O_FECH_FIN", tData, 8, 0, xe + 130, y, xe + 290, 100, 34017, "Fecha Doc. Final");
    fCamps.Afegeix(p, "CantMin", "O_CANT_MIN", tNumericPositiu, 12, 4, xl, y += 30, xe, 110, 34018, "Cant. Mínima");
    fCamps.Afegeix(p, "CantMax", "O_CANT_MAX", tNumericPositiu, 12, 4, xe + 130, y, xe + 290, 110, 34019, "Cant. Máxima");
    fCamps.Afegeix(p, "PrecMin", "O_PREC_MIN", tMoneda, 12, 4, xl, y += 30, xe, 110, 34020, "Precio U. Mínimo");
    fCamps.Afegeix(p, "PrecMax", "O_PREC_MAX", tMoneda, 12, 4, xe + 130, y, xe + 290, 110, 34021, "Precio U. Máximo");
    fCamps.Afegeix(p, "Grup", "O_GRUPO", tNumericPositiu, 2, 0, xl, y += 30, xe, 40, 34022, "Grupo Clientes");
    // The salesman and the supplier are field prompts: the number and, beside it, the name; an
    // unknown number is refused with the notice that they are chosen with F2.
    auto prompt = [&](const char* nom, tZ72PregTipus tipus, const char* camp, int text, const char* defecte) {
        // The lambda captures y by reference and advances it here, so each prompt takes a new row
        // and the controls after the prompts continue below them.
        fCamps.Etiqueta(p, QStringLiteral("L%1").arg(QLatin1String(nom)), xl, (y += 30) + 2, text, QString::fromUtf8(defecte));
        auto* w = new tZ72Preg(p);
        w->setObjectName(QLatin1String(nom));
        w->SetTipus(tipus);
        w->SetCampTaula(QLatin1String(camp));
        w->SetTipusInicialitzacio(tZ72iCap);
        w->move(xe, y);
        w->RecolocaComponents(330);
        // In the empty window a key in the prompt changes what F3 looks up.
        w->OnKeyDown = [this](QWidget*, QKeyEvent*) {
            // The refresh is queued so that it runs after this key has been processed and sees the
            // prompt's new content rather than the previous one.
            if (fEstat == etBuit)
                QMetaObject::invokeMethod(this, [this] { RefrescaBotonsSegonsPosicio(); }, Qt::QueuedConnection);
            return false;
        };
        return w;
    };
    Venedor = prompt("Venedor", tZ72PregKDVENAmbMissatgeF2, "O_NUM_VEN", 34023, "Nº Vendedor");
    Proveidor = prompt("Proveidor", tZ72PregKDPROAmbMissatgeF2, "O_NUM_PRO", 34024, "Nº Proveedor");
    CBConfirmacio = new tZ72CheckBox(p);
    CBConfirmacio->setObjectName(QStringLiteral("CBConfirmacio"));
    CBConfirmacio->CampTaula = QStringLiteral("O_CONFIRMA");
    CBConfirmacio->SetCaption(Text(34025, "Pedir confirmación Usuario"));
    CBConfirmacio->move(xl, y += 30);
    CBConfirmacio->AjustaAmplada();
    fCamps.Afegeix(p, "OBSERVAC", "O_COMENTAR", tCaracter, 35, 0, xl, y += 30, xe, 300, 34026, "Comentario");
    fCamps.Afegeix(p, "ClauSeleccio", "O_CLAVE", tNumeric, 3, 0, xl, y += 30, xe, 50, 34027, "Clave Selección");
}

// The cast relies on the constructor having installed a tKDPOMF_B as the back end. The result is
// null when no back end is set, which Codigo_NumeroValida checks.
tKDPOMF_B* TKDPOMF::BackEndPromocions() const { return static_cast<tKDPOMF_B*>(TZ72MANTRF::BackEnd()); }

// Finds an editor by object name, null when no tZ72Edit has that name.
tZ72Edit* TKDPOMF::Editor(const char* parNom) const { return findChild<tZ72Edit*>(QLatin1String(parNom)); }

void TKDPOMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    // The global-edit grid shows prices with the company's price decimals.
    if (DBGrid)
        DBGrid->OnObtePropietatsDBCelda = [this](QObject* Sender, tZ72GridPropietatsCelda& p, int parCol,
                                                 const QVariantList& parValorsClau, const QVariantList& parValorsColumnes) {
            // The general handler runs first because it decides the cell type tested next; only
            // the decimals of money cells are then replaced.
            DBGridObtePropietatsDBCelda(Sender, p, parCol, parValorsClau, parValorsColumnes);
            if (p.Tipus == tMoneda && Principal())
                p.Decimals = DonaDecimalsPreu(Principal());
        };
    // The selection key is the last editor on the form, so it is registered as the final control.
    if (auto* ultim = Editor("ClauSeleccio"))
        PosaUltimControl(ultim);
    ColocaControls();
}

void TKDPOMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}

// Reorders the list shared by loading and saving. Each control is removed and appended again,
// which leaves the scope, the code and the confirmation box at the end in that order, without
// duplicates.
void TKDPOMF::CarregaLlistaObjectes()
{
    TZ72MANTRF::CarregaLlistaObjectes();
    // The scope is handled before the code editor's last appearance.
    for (QObject* o : std::initializer_list<QObject*>{Ambit, Codigo_Numero, CBConfirmacio}) {
        vLlistaObj.removeAll(o);
        vLlistaObj.append(o);
    }
}

// The chosen scope as its stored letter: A for article, S for section, D for department. It gives
// A when nothing is selected or the combo has not been built yet.
QString TKDPOMF::AmbitTriat() const
{
    const QString v = Ambit ? Ambit->ValorFitxer() : QString();
    return v.isEmpty() ? QStringLiteral("A") : v;
}

// Adapts the code editor to the chosen scope. Going from article to section, for example, empties
// it and makes it numeric with three digits; a department gets a single digit.
void TKDPOMF::AmbitChange()
{
    const QString camp = CampCodiAmbitPromocio(AmbitTriat());
    // With the column unchanged there is nothing to adapt, and returning here keeps the typed code
    // and its descriptions.
    if (Codigo_Numero->CampTaula == camp)
        return;
    const bool article = camp == QLatin1String("O_COD_ART");
    // The old code means nothing in the new scope, so it is cleared before the type and length
    // change.
    Codigo_Numero->setText(QString());
    Codigo_Numero->CampTaula = camp;
    Codigo_Numero->SetTipus(article ? tCaracter : tNumeric);
    const int longitud = article ? 13 : camp == QLatin1String("O_COD_SEC") ? 3 : 1;
    Codigo_Numero->Longitud = longitud;
    Codigo_Numero->SetMaxLength(longitud);
    Codigo_Numero->Majuscules = article;
    Codigo_Numero->RecalculaWidthSegonsMaxLen();
    BuidaDescripcionsPromocio();
}

void TKDPOMF::BuidaDescripcionsPromocio()
{
    DescPromo->SetCaption(QString());
    for (tZ72Descripcio* d : P_VENTA)
        d->SetCaption(QString());
    DTO2->SetCaption(QString());
}

void TKDPOMF::Avisa(int parIdTexte)
{
    // Crossed limits are shown as warnings; a missing or unknown code is shown as information.
    const bool avis = parIdTexte == TextPromocioDatesCreuades || parIdTexte == TextPromocioQuantitatsCreuades ||
                      parIdTexte == TextPromocioPreusCreuats;
    MostraMissatge(MissatgePromocio(parIdTexte), avis ? mtWarning : mtInformation, mbOK, 0, windowTitle(), bdAceptar);
}

// Validates the code for the current scope and fills the labels beside it. The labels are blanked
// first, so a refused code never keeps the description of the previous one. parValor may be
// rewritten, so callers that want the resolved code must take it back.
bool TKDPOMF::Codigo_NumeroValida(QString& parValor, bool parMostrarMissatges)
{
    BuidaDescripcionsPromocio();
    const QString valor = parValor.trimmed();
    // An empty code is accepted here so that the user can leave the editor; ComprovaRegistre is
    // what demands one before saving.
    if (!BackEndPromocions() || valor.isEmpty())
        return true;
    const QString ambit = AmbitTriat();
    if (ambit != QLatin1String("A")) {
        const bool departament = ambit == QLatin1String("D");
        const QVariantMap s = BackEndPromocions()->ValidaNumeroSeccioDepartament(valor, departament);
        // An unknown section is refused, but an unknown department is accepted and simply shows no
        // name.
        if (s.isEmpty() && !departament) {
            if (parMostrarMissatges)
                Avisa(TextPromocioSeccioNoTrobada);
            return false;
        }
        DescPromo->SetCaption(s.value(QStringLiteral("S_NOMBRE")).toString());
        return true;
    }
    // Article 0 is refused before any lookup, with its own message.
    if (valor == QLatin1String("0")) {
        if (parMostrarMissatges)
            Avisa(TextPromocioArticleZero);
        return false;
    }
    const QVariantMap a = BackEndPromocions()->ValidaCodiArticle(valor);
    if (a.isEmpty()) {
        if (parMostrarMissatges)
            Avisa(TextPromocioArticleNoTrobat);
        return false;
    }
    // A supplier reference or another code typed is stored as the article's own code.
    parValor = a.value(QStringLiteral("A_CODIGO")).toString().trimmed();
    DescPromo->SetCaption(a.value(QStringLiteral("A_DESCRIP")).toString().trimmed());
    for (int n = 0; n < 3; ++n)
        P_VENTA[n]->SetCaption(PintaPreu(a.value(QStringLiteral("A_P_VENTA%1").arg(n + 1))));
    const int dto = TextAEnter(a.value(QStringLiteral("A_DTO_PV2")).toString());
    // A discount of zero is shown as a blank label.
    DTO2->SetCaption(dto ? QString::number(dto) : QString());
    return true;
}

// Refreshes the labels for the code already in the editor. Validation works on a local copy and
// without messages, so showing a record neither rewrites its code nor interrupts the user.
void TKDPOMF::OmpleDescripcions()
{
    QString codi = Codigo_Numero->TextSenseFormat();
    BuidaDescripcionsPromocio();
    if (!codi.trimmed().isEmpty())
        Codigo_NumeroValida(codi, false);
}

// The labels are filled after the base class has handled the record that was read.
void TKDPOMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    OmpleDescripcions();
}

void TKDPOMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    // The scope controls do not exist until the constructor has built them, so a call made before
    // that stops at the base work.
    if (Ambit) {
        BuidaDescripcionsPromocio();
        // Called directly because blanking the combo need not emit a change of index; the code
        // editor must match the blank scope in either case.
        AmbitChange();
        CBConfirmacio->PosaValorCampDeFitxer(QStringLiteral("N"));
    }
}

// On a shown promotion with the position on the buttons, this button prints directly; in other
// cases it keeps its general action.
void TKDPOMF::BotoFINClick()
{
    if (PageControl->currentWidget() == Mant && fEstat == etMostra && fPosicio == poMRBotons) {
        ImprimeixPromocio(true);
        return;
    }
    // A copy under a new name is created here, not saved: its values are checked the same way.
    if (fEstat == etAltaPerReferencia && !ComprovaRegistre())
        return;
    TZ72MANTRF::BotoFINClick();
}

// Decides whether the record can be accepted, stopping at the first problem with a message and the
// focus on the control concerned. The code is checked before the limits.
bool TKDPOMF::ComprovaRegistre()
{
    if (!Ambit)
        return true;
    // Brings the maintenance page and the code position forward before setting the focus, since a
    // control on a hidden page could not show it. A missing or disabled control is left alone.
    auto focus = [this](const QString& nom) {
        if (auto* w = findChild<QWidget*>(nom); w && w->isEnabled()) {
            PageControl->setCurrentWidget(Mant);
            SetPosicio(poMRCodi);
            w->setFocus(Qt::OtherFocusReason);
        }
    };
    QString codi = Codigo_Numero->TextSenseFormat();
    if (codi.trimmed().isEmpty()) {
        Avisa(TextPromocioSenseCodi);
        focus(QStringLiteral("Codigo_Numero"));
        return false;
    }
    if (!Codigo_NumeroValida(codi, true)) {
        focus(QStringLiteral("Codigo_Numero"));
        return false;
    }
    // Writes back the code as the validator resolved it, so an article typed by its supplier
    // reference is saved under its own code.
    Codigo_Numero->setText(codi);
    tKDLimitsPromocio l;
    l.DataIni = Editor("DataIni")->text();
    l.DataFi = Editor("DataFi")->text();
    l.CantMin = Editor("CantMin")->text();
    l.CantMax = Editor("CantMax")->text();
    l.PrecMin = Editor("PrecMin")->text();
    l.PrecMax = Editor("PrecMax")->text();
    QString control;
    // Zero means that the limits agree. Otherwise the result is the message id, and control
    // receives the name of the editor to focus, which must match an object name set in the
    // constructor.
    if (const int text = ComprovaLimitsPromocio(l, control)) {
        Avisa(text);
        focus(control);
        return false;
    }
    return true;
}

void TKDPOMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Backspace on the scope of a promotion being created gives the creation up, as INI does.
    if (Key == Qt::Key_Backspace && (fEstat == etAlta || fEstat == etAltaPerReferencia) &&
        QApplication::focusWidget() == Ambit) {
        if (BotoINI && BotoINI->isEnabled())
            BotoINIClick();
        // The key is consumed even when the button is disabled, so Backspace on the scope does not
        // go on to the general key handling.
        Key = 0;
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

void TKDPOMF::BotoINIClick()
{
    // The name is the key: modifying a shown promotion starts at its scope.
    if (fEstat == etMostra && PageControl->currentWidget() == Mant) {
        fCalEditarTotsElsCampsAlModificar = true;
        // In this state the button ends here: if the scope cannot take the focus, the base action
        // is still not run.
        if (Ambit->isEnabled() && Ambit->isVisible())
            Ambit->setFocus(Qt::OtherFocusReason);
        return;
    }
    TZ72MANTRF::BotoINIClick();
}

// On a shown promotion F4 opens the same listing as the direct print, but without the direct print
// option; elsewhere it keeps its general action.
void TKDPOMF::BotoF4Click()
{
    if (PageControl->currentWidget() == Mant && fEstat == etMostra) {
        ImprimeixPromocio(false);
        return;
    }
    TZ72MANTRF::BotoF4Click();
}

// Gathers what the listing needs from the controls as they are shown. The caller flag tells the
// listing that it was opened from this window, and the direct print option is added only on
// request.
tZ72Opcions TKDPOMF::OpcionsLlistaPromocio(bool parDirecta) const
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CridatDesdeMantenimentPRM"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("Nombre"), Codi->TextSenseFormat());
    o.fPosaValorOpcio(QStringLiteral("Codigo"), Codigo_Numero->TextSenseFormat());
    o.fPosaValorOpcio(QStringLiteral("Descripcion"), DescPromo->Caption());
    o.fPosaValorOpcio(QStringLiteral("{Pautado}"), QStringLiteral("D"));
    if (parDirecta)
        o.fPosaValorOpcio(QStringLiteral("{ImpresionDirecta}"), QStringLiteral("S"));
    return o;
}

void TKDPOMF::ImprimeixPromocio(bool parDirecta)
{
    MostraLlistat(ClasseLlista<TKDPOFXF>(), OperacioPromocions, 1800, OpcionsLlistaPromocio(parDirecta));
}

// Adjusts the function buttons after the base class has set them. These changes apply to the
// maintenance page alone, so the other pages keep the general settings.
void TKDPOMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    if (PageControl->currentWidget() != Mant)
        return;
    QWidget* focus = QApplication::focusWidget();
    // F4 prints the shown promotion; with no record it opens the promotions list from the name.
    if (fEstat != etBuit) {
        m[tBotoF4].pTag = 20500;
        // Matches the state in which BotoFINClick prints: the position must be on the buttons, not
        // in the fields.
        m[tBotoF4].pEnabled = fPosicio == poMRBotons;
    } else {
        m[tBotoF4].pTag = OperacioLlistaPromocions;
        m[tBotoF4].pEnllac = OperacioLlistaPromocions;
        m[tBotoF4].pEnabled = focus == Codi;
    }
    // The prompts link F2 to their files and search them with F3.
    for (auto [prompt, operacio, taula] : {std::tuple{Venedor, 21012, NumTaulaKDVEN}, std::tuple{Proveidor, 21011, NumTaulaKDPRO}}) {
        // The focus is tested by ancestry because a prompt is a composite widget and the focus
        // sits on a child inside it.
        if (!focus || !prompt->isAncestorOf(focus))
            continue;
        m[tBotoF2].pTag = operacio;
        m[tBotoF2].pEnllac = operacio;
        // F2 stays disabled when the user has no access to the linked operation.
        m[tBotoF2].pEnabled = NivellAccesOperacio(operacio) != AcNingun;
        m[tBotoF3].pF3BuscarATaula = quint16(taula);
    }
    if (focus == Codigo_Numero && fEstat != etBuit) {
        // Sections and departments share one link because both live in the section file; articles
        // have their own. F3 is disabled for departments, whose single digit is not the number
        // stored in that file.
        const bool seccio = AmbitTriat() != QLatin1String("A");
        const int op = seccio ? 21015 : 21016;
        m[tBotoF2].pTag = op;
        m[tBotoF2].pEnllac = op;
        m[tBotoF2].pEnabled = NivellAccesOperacio(op) != AcNingun;
        m[tBotoF3].pEnabled = AmbitTriat() != QLatin1String("D");
    }
}

// Once the tables are open, the editors take the configured number of decimals, prices from one
// setting and quantities from another. Without main thread data they keep the four decimals given
// in the constructor.
void TKDPOMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return;
    const int preu = t->ValorINI(QStringLiteral("I_DEC_PREC")).toInt();
    const int quantitat = t->ValorINI(QStringLiteral("I_DEC_CANT")).toInt();
    for (const char* nom : {"PVENTA1", "PVENTA2", "PVENTA3", "PrecMin", "PrecMax"})
        if (tZ72Edit* e = Editor(nom))
            e->LongitudDecimals = preu;
    for (const char* nom : {"CANT_SC", "CantMin", "CantMax"})
        if (tZ72Edit* e = Editor(nom))
            e->LongitudDecimals = quantitat;
}

void MostraPromocions()
{
    ObreFinestraMDI(KDPOMF, OperacioPromocions);
}
