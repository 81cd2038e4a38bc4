/*
 * Runs the maintenance window over table KDVEN, split between a back end that numbers, saves and
 * deletes records and a form that builds the editors and buttons. The form's constructor binds
 * each editor to its column; later steps such as FormCreate, CarregaIdioma and ObraTaules find
 * those editors by object name, so the names must stay in step. What a button does depends on the
 * window state fEstat and on the last editor that had the focus. Errors of the back end travel up
 * through parTipusError, and the form reacts to the one that says the numbers have run out.
 */
#include "KD.Operacions.MantenimentVEN.h"

#include "KD.Llistes.Mestres.h"

#include "KD.Defs.Funcions.h"
#include "KD.Mestres.Seccions.h"
#include "KD.Mestres.Venedors.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Acces.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Vincles.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.ReferenceData.h"
#include "Z72.Util.TaxId.h"

#include <QApplication>

// Null until a window is open; MostraVenedors hands it to ObreFinestraMDI.
TKDVNMF* KDVNMF = nullptr;

namespace {

constexpr TColor kColor = 358917;  // 0x057A05
constexpr int kTextTitol = 31001;

// GLOB() is asked for only once it is known to exist. The result can be null and goes as it is to
// IdiomesActius, MultiMagatzemActiu and PreclientsActius.
tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

}  // namespace

tKDVNMF_B::tKDVNMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDVEN");
}

void tKDVNMF_B::ObraTaules()
{
    // Set again before the base method runs, so that the opening starts from KDVEN whatever
    // NomTaula holds by then.
    NomTaula = QStringLiteral("KDVEN");
    TZ72MANTRF_B::ObraTaules();
}

// A typed code is checked against the maximum and inserted once. A blank code makes the method
// look for a number itself, writing each candidate into the editor because the base method takes
// the record's values from the editors. Without a code editor the base method decides alone.
bool tKDVNMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                     tZ72BDError& parTipusError)
{
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    if (codi && !codi->TextSenseFormat().trimmed().isEmpty()) {
        // toInt gives 0 for text that is not a number, so such text passes this limit and is left
        // to the base method.
        if (codi->TextSenseFormat().trimmed().toInt() > NumeroMaximVenedor) {
            parTipusError = bdErr_ClaveMaximaSuperada;
            parCampError = QStringLiteral("Codi");
            return false;
        }
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
    if (!codi)
        return TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    // The number proposed may already be taken when the insert arrives, so a repeated key moves on
    // to the next one: if 12 is proposed and refused as repeated, 13 is tried. With a proposal
    // above the maximum the loop does not run at all.
    for (int n = ProximNumero(Taula->Connexio(), QStringLiteral("KDVEN"), QStringLiteral("V_NUMERO"));
         n <= NumeroMaximVenedor; ++n) {
        codi->setText(QString::number(n));
        // Reset at each turn, so that the repeated key of the previous number is not read as the
        // result of this one.
        parTipusError = bdErr_No;
        if (TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError))
            return true;
        // Another error would come back with the next number too, so the search stops and the
        // caller gets that error.
        if (parTipusError != bdErr_ClaveRepetida)
            return false;
    }
    // No number was left. The editor goes back to blank, as the user had it, and the error is the
    // same as for a typed code that is too high; TKDVNMF::ExecutaAlta waits for it.
    codi->clear();
    parTipusError = bdErr_ClaveMaximaSuperada;
    parCampError = QStringLiteral("Codi");
    return false;
}

// The country's name is not typed: it is worked out from the code in the editor PAIS at each save,
// so that V_PAIS follows V_CODPAIS. It has to be set before the base method writes the record.
bool tKDVNMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    for (QObject* o : parLlistaObj) {
        auto* e = qobject_cast<tZ72Edit*>(o);
        if (e && e->objectName().compare(QLatin1String("pais"), Qt::CaseInsensitive) == 0 && Taula) {
            // A field can be set only while the table is editing or inserting. A record being
            // inserted must not be switched to Edit, hence the check of both states.
            if (Taula->State() != dsEdit && Taula->State() != dsInsert)
                Taula->Edit();
            Taula->SetFieldByName(QStringLiteral("V_PAIS"), NomPaisDeCodi(e->text()).left(20));
        }
    }
    return TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
}

bool tKDVNMF_B::Esborra()
{
    // Read before the delete is tried, while the table still stands on the record; the handler
    // below needs it to find the reason.
    const int numero = Taula->FieldByName(QStringLiteral("V_NUMERO")).toInt();
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception& e) {
        // A record in use is recognised by the word FOREIGN in the database's message, compared in
        // capitals. Other failures are thrown on unchanged.
        if (!e.message().toUpper().contains(QLatin1String("FOREIGN")))
            throw;
        const int text = MotiuNoEsborratVenedor(Taula->Connexio(), numero, PreclientsActius(Principal()));
        throw Exception(TextIdiomaOReserva(text, QStringLiteral("Este vendedor no se puede borrar: está en uso.")));
    }
}

TKDVNMF::TKDVNMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVNMF"));
    ColorMarcs = kColor;
    PosaTag(this, kTextTitol);
    PosaTag(TitolFitxer, kTextTitol);
    SetBackEnd(new tKDVNMF_B(this));

    Codi->CampTaula = QStringLiteral("V_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    // Two digits let the user type up to 99.
    Codi->SetMaxLength(2);
    Codi->Longitud = 2;
    Descrip->CampTaula = QStringLiteral("V_NOMBRE");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->Majuscules = false;

    QWidget* p = PanellPrincipal;
    const int xe = 150;
    // Running height of the left column: IDIOMA sits at 84 and each field up to NIF adds 28 before
    // it is placed, so DOMICIL is at 112 and NIF at 280. The last two fields carry on from there,
    // which makes the order of these calls part of the layout.
    int y = 84;
    // The language of the agent's documents: shown only while the company describes in several languages.
    fCamps.Afegeix(p, "IDIOMA", "V_IDIOMA", tNumericPositiu, 1, 0, 16, y, xe, 30, 32006, "Idioma");
    fCamps.Afegeix(p, "DOMICIL", "V_DOMICIL", tCaracter, 40, 0, 16, y += 28, xe, 320, 0, "Domicilio");
    fCamps.Afegeix(p, "LOCALID", "V_LOCALID", tCaracter, 40, 0, 16, y += 28, xe, 320, 0, "C.P./Localidad");
    fCamps.Afegeix(p, "PAIS", "V_CODPAIS", tCaracter, 3, 0, 16, y += 28, xe, 50, 0, "País")->Majuscules = true;
    fCamps.Afegeix(p, "TELEFONO", "V_TELEFONO", tCaracter, 22, 0, 16, y += 28, xe, 180, 0, "Teléfono");
    fCamps.Afegeix(p, "TELEFAX", "V_TELEFAX", tCaracter, 14, 0, 16, y += 28, xe, 130, 0, "Fax");
    fCamps.Afegeix(p, "EMAIL", "V_E_MAIL", tCaracter, 60, 0, 16, y += 28, xe, 320, 0, "E-mail");
    tZ72Edit* nif = fCamps.Afegeix(p, "NIF", "V_NIF", tCaracter, 12, 0, 16, y += 28, xe, 120, 0, "NIF");
    // The tax id is checked by the rule of the agent's country when the field is left (a refused
    // one keeps the focus and is not saved) and by the verify button, which also says when it is
    // right. In the empty window the text is a search value and is not checked.
    nif->SetTipusBoto(TbVerificarNif);
    nif->Majuscules = true;
    nif->OnValida = [this](tZ72Edit*, QString& parText, bool parMissatges) {
        if (fEstat == etBuit || parText.trimmed().isEmpty())
            return true;
        // The country is read at the moment of the check, so a change of country changes the rule
        // for the same text. Without the editor the prefix stays empty.
        const auto* pais = findChild<tZ72Edit*>(QStringLiteral("PAIS"));
        const QString prefix = pais ? DonaPrefixIVADeISO2(DonaISO2DeCodiPais(pais->text().trimmed())) : QString();
        QString camp = parText;
        bool valid = false;
        ValidaNIFPais(parText, camp, prefix, parMissatges ? 1 : 0, &valid);
        // The text left in camp replaces the typed one only when the number is valid; a refused
        // number stays as the user wrote it.
        if (valid)
            parText = camp;
        return valid;
    };
    nif->OnPulsaBusca = [this](tZ72Edit* e) {
        // In the empty window the button works as F3, since the text is a search value there.
        if (fEstat == etBuit) {
            BotoF3Click();
            return;
        }
        const auto* pais = findChild<tZ72Edit*>(QStringLiteral("PAIS"));
        const QString prefix = pais ? DonaPrefixIVADeISO2(DonaISO2DeCodiPais(pais->text().trimmed())) : QString();
        QString camp = e->text();
        bool valid = false;
        ValidaNIFPais(e->text(), camp, prefix, 3, &valid);
        if (valid)
            e->setText(camp);
        e->setFocus();
    };

    // Commissions.
    fCamps.Etiqueta(p, "LMarcComisiones", 520, 84, 31019, "Comisiones");
    fCamps.Etiqueta(p, "LTipoComision", 520, 112, 0, "Tipo Comisión");
    ComboTipoComision = new tZ72ComboBox(p);
    ComboTipoComision->setObjectName(QStringLiteral("ComboTipoComision"));
    ComboTipoComision->CampTaula = QStringLiteral("V_TIP_COM");
    ComboTipoComision->SetItems({QStringLiteral("0. Sin Comisión"), QStringLiteral("1. Sobre P.Venta Bruto"),
                                 QStringLiteral("2. Sobre P.Venta Neto"), QStringLiteral("3. Sobre Margen Neto")});
    // The stored values run parallel to the visible texts: both lists need the same length and
    // order. ActivaComissions relies on 0 being the kind without commission.
    ComboTipoComision->SetItemsFitxer({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ComboTipoComision->setGeometry(640, 108, 200, 24);
    // QComboBox sends activated for a choice by the user and not for a change from code, so
    // reading a record does not clear its percentages through here.
    connect(ComboTipoComision, &QComboBox::activated, this, [this] { ActivaComissions(true); });
    fCamps.Afegeix(p, "RET_IRPF", "V_RET_IRPF", tNumeric, 4, 1, 520, 140, 640, 60, 0, "% Retención IRPF");
    fCamps.Etiqueta(p, "LDteMD", 520, 174, 31022, "Margen");
    fCamps.Etiqueta(p, "LabelTpcComis", 520, 200, 0, "% Comisión");
    // The nine margins fit a window 1024 pixels wide, their frame included.
    for (int i = 1; i <= 9; ++i) {
        // Steps of 42 for editors 40 wide: the first starts at 600 and the ninth at 600 + 8 * 42 =
        // 936, ending at 976.
        const int x = 600 + (i - 1) * 42;
        fCamps.Etiqueta(p, QStringLiteral("LMarge%1").arg(i), x + 16, 174, 0, QString::number(i));
        fComissions << fCamps.Afegeix(p, QStringLiteral("COM_MAR%1").arg(i), QStringLiteral("V_COM_MAR%1").arg(i), tNumeric,
                                      4, 1, 0, 196, x, 40, 0, QString());
    }
    fCamps.Etiqueta(p, "LMarcConfiguracion", 520, 240, 31033, "Configuración Ventas");
    fCamps.Afegeix(p, "SER_FAC", "V_SER_FAC", tCaracter, 1, 0, 520, 266, 640, 30, 0, "Serie Ventas")->Majuscules = true;
    fCamps.Afegeix(p, "ALMACEN", "V_ALMACEN", tNumericPositiu, 2, 0, 520, 294, 640, 40, 0, "Número Almacén");
    fCamps.Afegeix(p, "RUTA_ENV", "V_RUTA_ENV", tNumericPositiu, 2, 0, 520, 322, 640, 40, 0, "Ruta Envío");
    fCamps.Afegeix(p, "OBSERVAC", "V_COMENTAR", tCaracter, 35, 0, 16, y += 40, xe, 300, 0, "Comentario");
    fCamps.Afegeix(p, "UltimEdit", "V_CLAVE", tNumeric, 3, 0, 16, y += 28, xe, 50, 0, "Clave Selección");

    // Focus on a button leaves fUltimEnfocat as it was. That is how the copy button still knows,
    // once clicked, which editor the user came from.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* parNou) {
        if (qobject_cast<tZ72Edit*>(parNou) && isAncestorOf(parNou))
            fUltimEnfocat = parNou;
    });
}

void TKDVNMF::BotoF4Click()
{
    if (fEstat == etMostra)
        MostraFitxaVenedor(Codi->TextSenseFormat(), Descrip->text());
}

// The base method fills in the buttons first and this one corrects them, on the main page only;
// the other pages keep what the base decided.
void TKDVNMF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::PreparaModificacions(parModificacions);
    if (PageControl->currentWidget() != Mant)
        return;
    // F4 on a shown record prints its card.
    parModificacions[tBotoF4].pEnabled = fEstat == etMostra;
    parModificacions[tBoto2LinA].pVisible = true;
    // The same conditions that Boto2LinAClick tests again; change both together. The first
    // percentage is enabled only with a commission kind above 0.
    parModificacions[tBoto2LinA].pEnabled = fEstat != etBuit && !fComissions.isEmpty()
                                           && fUltimEnfocat == fComissions.first() && fComissions.first()->isEnabled();
    PreparaBotoAnnexos(parModificacions[tBoto2LinB], AnnexosActius(),
                       fEstat == etMostra || fEstat == etModificant, fPosicio == poMRBotons && TeDretModificar(),
                       OperacioAnnexosVenedors, AcTotal, HiHaImatgesoAnnexesAnnexes());
    // Only a field with a list of its own changes F3; for the others the base method's setting
    // stands.
    if (CodiRecercaF3() != 0) {
        parModificacions[tBotoF3].pEnabled = true;
        parModificacions[tBotoF3].pTipusImatge = tBoto_F3;
        parModificacions[tBotoF3].pTag = 5005;
    }
}

// Used both to enable F3 and to carry it out, so the button and its action agree. It looks at the
// widget that has the focus now, not at fUltimEnfocat.
int TKDVNMF::CodiRecercaF3() const
{
    QWidget* w = QApplication::focusWidget();
    if (!w || !isAncestorOf(w) || PageControl->currentWidget() != Mant)
        return 0;
    auto* e = qobject_cast<tZ72Edit*>(w);
    // With the window empty a blank field has nothing to look up.
    if (!e || (fEstat == etBuit && e->text().trimmed().isEmpty()))
        return 0;
    if (e->objectName() == QLatin1String("IDIOMA"))
        return 10049;
    if (e->objectName() == QLatin1String("LOCALID"))
        return 10022;
    if (e->objectName() == QLatin1String("PAIS"))
        return 10011;
    return 0;
}

void TKDVNMF::BotoF3Click()
{
    const int codi = CodiRecercaF3();
    if (codi == 0) {
        TZ72MANTRF::BotoF3Click();
        return;
    }
    // The editor could be destroyed while the search window is open; the QPointer then turns null
    // and the steps after it are skipped.
    QPointer<QWidget> edit = QApplication::focusWidget();
    // The field's own list, without the link to its maintenance.
    if (ExecutaBuscaF3(codi, 0) == BuscaF3Triat && edit) {
        edit->setFocus(Qt::OtherFocusReason);
        // A value chosen over a shown record is a change to it, so the window passes to
        // modification. An empty window stays empty and keeps the value as a search text.
        if (fEstat == etMostra)
            SetEstat(etModificant);
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDVNMF::Boto2LinBClick()
{
    if (DonaTag(Boto2LinB) == OperacioAnnexosVenedors && Boto2LinB->isEnabled())
        MostraAnnexesRegistre(this, OperacioAnnexosVenedors);
}

void TKDVNMF::Boto2LinAClick()
{
    if (PageControl->currentWidget() != Mant) {
        TZ72MANTRF::Boto2LinAClick();
        return;
    }
    // Tested again here because the state may have changed since the button was last enabled.
    if (fEstat == etBuit || fComissions.isEmpty() || fUltimEnfocat != fComissions.first()
        || !fComissions.first()->isEnabled())
        return;
    const QString valor = fComissions.first()->TextSenseFormat();
    // Starts at 1 because element 0 is the source. The value is read and written without format,
    // so it does not pass through the display text.
    for (int i = 1; i < fComissions.size(); ++i)
        fComissions.at(i)->SetTextSenseFormat(valor);
    if (fEstat == etMostra)
        SetEstat(etModificant);
    // Back to the source editor, which also keeps the copy available for another try.
    fComissions.first()->setFocus();
}

void TKDVNMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    Boto2LinA->SetCaptionLlGran(QStringLiteral("C"));
    Boto2LinA->SetCaption2Lin(QStringLiteral("Copiar#% Comisión"));
    PosaBotoAnnexos(Boto2LinB, OperacioAnnexosVenedors);
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("UltimEdit")))
        PosaUltimControl(ultim);
    // The warehouse can be typed only when several are in use; the field stays visible either way.
    if (auto* e = findChild<tZ72Edit*>(QStringLiteral("ALMACEN")))
        e->setEnabled(MultiMagatzemActiu(Principal()));
    ColocaControls();
}

void TKDVNMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(Text(kTextTitol, "Fichero de Vendedores"));
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(QStringLiteral("Número"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(QStringLiteral("Person&a"));
}

void TKDVNMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    // The language field counts only with several description languages: hidden and disabled otherwise.
    if (auto* e = findChild<tZ72Edit*>(QStringLiteral("IDIOMA"))) {
        const bool idiomes = IdiomesActius(Principal());
        e->setVisible(idiomes);
        e->setEnabled(idiomes);
        if (auto* l = findChild<tZ72Label*>(QStringLiteral("LIDIOMA")))
            l->setVisible(idiomes);
    }
}

// The percentages make sense only with a commission kind above 0; a blank kind counts as 0.
// parNetejar is true when the user changes the kind, and false after a read, where the stored
// values must survive even if disabled.
void TKDVNMF::ActivaComissions(bool parNetejar)
{
    const bool amb = ComboTipoComision->ValorFitxer().toInt() > 0;
    for (tZ72Edit* e : std::as_const(fComissions)) {
        if (!amb && parNetejar)
            e->clear();
        e->setEnabled(amb);
    }
}

void TKDVNMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    // After the base method, once the combo holds the kind of the record just read.
    ActivaComissions(false);
}

bool TKDVNMF::ExecutaAlta(tZ72BDError& parTipusError)
{
    if (TZ72MANTRF::ExecutaAlta(parTipusError))
        return true;
    // With no number left the window moves to the last record and puts the focus on the buttons,
    // instead of leaving the user in a record that cannot be added. The result is still false.
    if (parTipusError == bdErr_ClaveMaximaSuperada && Mou(t40MRM_Ultim)) {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    }
    return false;
}

void TKDVNMF::BotoSUPClick()
{
    // Agent 0 belongs to every company.
    if (fEstat != etBuit && Codi->TextSenseFormat().trimmed().toInt() == 0)
        return;
    TZ72MANTRF::BotoSUPClick();
}

void MostraVenedors()
{
    ObreFinestraMDI(KDVNMF, OperacioVenedors);
}

void TKDVNMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    // The panel is fitted after the base method has placed the controls.
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}
