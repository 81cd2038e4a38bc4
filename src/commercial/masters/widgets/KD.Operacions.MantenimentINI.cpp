#include "KD.Operacions.MantenimentINI.h"

#include "KD.Mestres.DadesInicials.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.TaxId.h"

#include <QApplication>
#include <QKeyEvent>

TKDDatosInicialesMFF* KDDatosInicialesMFF = nullptr;

namespace {

constexpr TColor kColorMarcs = 15365376;  // 0xEA7500

QString Text(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }

}  // namespace

tKDDatosInicialesMF_B::tKDDatosInicialesMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDINI");
}

bool tKDDatosInicialesMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError,
                                  QString& parCampError)
{
    const bool gravat = TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError);
    if (ExisteixGLOB() && GLOB().ThreadPrincipal) {
        if (gravat)
            CompletaIdentitatFiscal(GLOB().ThreadPrincipal->ConnexioEmpresa());
        GLOB().ThreadPrincipal->RefrescaValorsTaulaINI();
    }
    return gravat;
}

TKDDatosInicialesMFF::TKDDatosInicialesMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72DatosInicialesMFF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDDatosInicialesMFF"));
    ColorMarcs = kColorMarcs;
    SetBackEnd(new tKDDatosInicialesMF_B(this));
    Descrip->CampTaula = QStringLiteral("I_PERS_CON");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(40);
    Descrip->Longitud = 40;

    QWidget* p = PanellPrincipal;
    const int xe = 150;
    int y = 84;
    fCamps.Afegeix(p, "DomicImp", "I_DOM_IMP", tCaracter, 40, 0, 16, y, xe, 320, 24208, "&Domicilio");
    fCamps.Afegeix(p, "LocalImp", "I_LOCALID", tCaracter, 40, 0, 16, y += 28, xe, 320, 24209, "C.P./&Localidad");
    fCamps.Afegeix(p, "TelefonContacte", "I_TEL_CONT", tCaracter, 18, 0, 16, y += 28, xe, 160, 24210, "&Teléfono");
    fCamps.Afegeix(p, "TELEFAX", "I_FAX_EMP", tCaracter, 14, 0, 16, y += 28, xe, 130, 24211, "Tele&fax");
    fCamps.Afegeix(p, "MailEmpresa", "I_E_MAIL", tCaracter, 60, 0, 16, y += 28, xe, 320, 24212, "E-&mail");
    tZ72Edit* nif = fCamps.Afegeix(p, "NIFImp", "I_NIF_IMP", tCaracter, 9, 0, 16, y += 28, xe, 110, 24213, "N&IF");
    nif->Majuscules = true;
    nif->OnValida = [](tZ72Edit* e, QString& text, bool missatges) {
        if (!missatges || text.trimmed().isEmpty())
            return true;
        QString camp = text;
        const bool ok = ValidaNIFCamp(e->vOriginal, camp, false);
        text = camp;
        return ok;
    };
    // Taxes: three VAT bands and their surcharges.
    fCamps.Etiqueta(p, "LFiscalitat", 520, 84, 24214, "Fi&scalidad");
    fCamps.Etiqueta(p, "LIVA", 520, 136, 24218, "% IVA");
    fCamps.Etiqueta(p, "LREQ", 520, 164, 24219, "% Recargo Equivalencia");
    static const std::pair<int, const char*> bandes[] = {{24215, "General"}, {24216, "Reduc."}, {24217, "S. Reduc"}};
    for (int i = 0; i < 3; ++i) {
        const int x = 700 + i * 70;
        fCamps.Etiqueta(p, QStringLiteral("LBanda%1").arg(i + 1), x, 110, bandes[i].first, QString::fromUtf8(bandes[i].second));
        fCamps.Afegeix(p, QStringLiteral("IVA%1").arg(i + 1), QStringLiteral("I_IVA%1").arg(i + 1), tNumericPositiu, 5, 2, 0,
                       132, x, 60, 0, QString());
        fCamps.Afegeix(p, QStringLiteral("REQ%1").arg(i + 1), QStringLiteral("I_RE%1").arg(i + 1), tNumericPositiu, 5, 2, 0,
                       160, x, 60, 0, QString());
    }
    tZ72Edit* clau = fCamps.Afegeix(p, "Clau", "I_CL_ACTI", tCaracter, 1, 0, 520, 200, 700, 30, 24222, "Clave Actividad");
    ClauDescrip = new tZ72Descripcio(p);
    ClauDescrip->setObjectName(QStringLiteral("ClauDescrip"));
    ClauDescrip->setGeometry(740, 200, 250, clau->height());
    clau->OnValida = [this](tZ72Edit*, QString& text, bool missatges) {
        if (!ClauActivitatValida(text)) {
            if (missatges)
                MostraMissatge(Text(TextClauActivitatNoValida, "La clave de actividad debe ser de 1 a 6."), mtInformation,
                               mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
            return false;
        }
        ClauDescrip->SetCaption(DescripcioGrupIAE(text));
        return true;
    };
    tZ72Edit* epigraf = fCamps.Afegeix(p, "Epigraf", "I_EPIGRAFE", tCaracter, 6, 0, 520, 228, 700, 70, 24221, "Epígrafe IAE");
    EpigrafDescrip = new tZ72Descripcio(p);
    EpigrafDescrip->setObjectName(QStringLiteral("EpigrafDescrip"));
    EpigrafDescrip->setGeometry(780, 228, 210, epigraf->height());
    epigraf->OnValida = [this](tZ72Edit*, QString& text, bool) {
        const auto* c = findChild<tZ72Edit*>(QStringLiteral("Clau"));
        EpigrafDescrip->SetCaption(DescripcioEpigrafIAE(c ? c->text() : QString(), text));
        return true;
    };
    fCamps.Afegeix(p, "Delegacio", "I_DEL_HIS", tCaracter, 25, 0, 520, 256, 700, 230, 24223, "Delegación Hacienda");
    fCamps.Afegeix(p, "Admini", "I_ADM_HIS", tCaracter, 25, 0, 520, 284, 700, 230, 24224, "Administración Hacienda");
    fCamps.Afegeix(p, "CodiAdm", "I_COD_HIS", tCaracter, 5, 0, 520, 312, 700, 60, 24225, "Código");
    fCamps.Afegeix(p, "Exercici", "I_EJERCIC", tNumeric, 4, 0, 520, 340, 700, 60, 24226, "Año Ejercicio");
    fCamps.Afegeix(p, "Observacions", "I_COMENTAR", tCaracter, 35, 0, 16, y += 40, xe, 300, 24227, "Observaciones");

    // The texts printed on documents.
    FullDocuments = new QWidget;
    FullDocuments->setObjectName(QStringLiteral("FullDocuments"));
    FullDocuments->setAutoFillBackground(true);
    PageControl->insertTab(1, FullDocuments, Text(24202, "Documentos"));
    struct Camp {
        const char* nom;
        const char* camp;
        int longitud;
        int text;
        const char* defecte;
    };
    static const Camp documents[] = {
        {"ActivitatA", "I_ACTIV_A", 25, 24245, "Actividad &A"},
        {"ActivitatB", "I_ACTIV_B", 25, 24246, "Actividad &B"},
        {"Domicili", "I_DOMICIL", 45, 24244, "&Domicilio"},
        {"Telefon", "I_TELEFONO", 35, 24247, "&Teléfono"},
        {"LocRebo", "I_LOC_REBO", 25, 24252, "&Localidad Recibo"},
        {"ComAlb", "I_COM_ALB", 40, 24248, "Comentario Alba&rán"},
        {"ComFac", "I_COM_FAC", 40, 24249, "Comentario &Factura"},
        {"ComPres", "I_COM_PRES", 40, 24250, "Comentario Pre&supuesto"},
        {"Nif", "I_NIF", 60, 24253, "N&IF"},
    };
    int yd = 20;
    for (const Camp& c : documents) {
        fCamps.Afegeix(FullDocuments, QString::fromLatin1(c.nom), QString::fromLatin1(c.camp), tCaracter, c.longitud, 0,
                       16, yd, 200, qMin(460, c.longitud * 9 + 12), c.text, QString::fromUtf8(c.defecte));
        yd += 30;
    }
}

void TKDDatosInicialesMFF::FormCreate()
{
    tZ72DatosInicialesMFF::FormCreate();
    for (const char* nom : {"Exercici"})
        if (auto* e = findChild<tZ72Edit*>(QString::fromLatin1(nom)))
            e->setEnabled(false);
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("Observacions")))
        PosaUltimControl(ultim);
    ColocaControls();
}

void TKDDatosInicialesMFF::CarregaIdioma()
{
    tZ72DatosInicialesMFF::CarregaIdioma();
    fCamps.CarregaIdioma();
    if (LabelCodi)
        LabelCodi->SetCaption(Text(24206, "&Nombre"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(Text(24207, "&Representante"));
}

void TKDDatosInicialesMFF::MostraDescripcionsIAE()
{
    const auto* clau = findChild<tZ72Edit*>(QStringLiteral("Clau"));
    const auto* epigraf = findChild<tZ72Edit*>(QStringLiteral("Epigraf"));
    ClauDescrip->SetCaption(clau ? DescripcioGrupIAE(clau->text()) : QString());
    EpigrafDescrip->SetCaption(clau && epigraf ? DescripcioEpigrafIAE(clau->text(), epigraf->text()) : QString());
}

void TKDDatosInicialesMFF::NotificacioLecturaRegistre()
{
    tZ72DatosInicialesMFF::NotificacioLecturaRegistre();
    MostraDescripcionsIAE();
}

void MostraDadesInicialsKD()
{
    ObreFinestraMDI(KDDatosInicialesMFF, OperacioDadesInicials);
}

tZ72Edit* TKDDatosInicialesMFF::Editor(const char* parNom) const
{
    return findChild<tZ72Edit*>(QString::fromLatin1(parNom));
}

QWidget* TKDDatosInicialesMFF::Enfocat() const
{
    QWidget* w = QApplication::focusWidget();
    return w && isAncestorOf(w) ? w : nullptr;
}

bool TKDDatosInicialesMFF::EnDocuments() const
{
    return PageControl->currentWidget() == FullDocuments;
}

tZ72Edit* TKDDatosInicialesMFF::UltimEditorPagina() const
{
    return Editor(EnDocuments() ? "Nif" : "Observacions");
}

int TKDDatosInicialesMFF::CodiRecercaF3() const
{
    const QWidget* w = Enfocat();
    if (!w || fEstat == etBuit)
        return 0;
    if (w == Editor("LocalImp"))
        return 10022;
    if (w == Editor("Clau"))
        return 10013;
    if (w == Editor("CodiAdm"))
        return 10020;
    if (w == Editor("Epigraf")) {
        // The headings of the activity group typed in the key; group 1 for anything else.
        const tZ72Edit* clau = Editor("Clau");
        const int grup = clau ? clau->text().trimmed().toInt() : 0;
        return 10013 + (grup >= 1 && grup <= 6 ? grup : 1);
    }
    return 0;
}

void TKDDatosInicialesMFF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72DatosInicialesMFF::PreparaModificacions(m);
    const bool documents = EnDocuments();
    if (documents)
        m[tBotoConfig].pEnabled = false;
    if (CodiRecercaF3() != 0) {
        m[tBotoF3].pEnabled = true;
        m[tBotoF3].pTipusImatge = tBoto_F3;
        m[tBotoF3].pTag = 5005;
    } else {
        m[tBotoF3].pEnabled = false;
    }
    if (fEstat != etBuit && fPosicio != poMRBotons) {
        // The first button undoes the focused field when it was changed.
        m[tBotoINI].pTipusImatge = tBoto_INI_Cancelar_Camp;
        m[tBotoINI].pTag = 5016;
        if (auto* e = qobject_cast<tZ72Edit*>(Enfocat()))
            m[tBotoINI].pEnabled = e->TextSenseFormat() != e->vOriginal;
        else
            m[tBotoINI].pEnabled = TeDretModificar();
    }
    if (documents && fEstat != etBuit) {
        m[tBotoFIN].pTipusImatge = tBoto_FIN_Gravar;
        m[tBotoFIN].pTag = 5018;
        m[tBotoFIN].pEnabled = Enfocat() != BotoINT;
    }
    m[tBotoINT].pEnabled = true;
}

void TKDDatosInicialesMFF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    QWidget* enfocat = Enfocat();
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool senseModificadors = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    tZ72Edit* observacions = Editor("Observacions");
    tZ72Edit* activitatA = Editor("ActivitatA");
    if (enfocat && enter) {
        // Editing every field in sequence, Enter on the remarks goes on with the documents page.
        if (enfocat == observacions && fCalEditarTotsElsCampsAlModificar && !EnDocuments() && activitatA) {
            Key = 0;
            PageControl->setCurrentWidget(FullDocuments);
            activitatA->setFocus(Qt::TabFocusReason);
            activitatA->selectAll();
            RefrescaBotonsSegonsPosicio();
            return;
        }
        // Otherwise Enter on the last editor of a page saves.
        if (enfocat == UltimEditorPagina()) {
            Key = 0;
            if (BotoFIN->isEnabled())
                BotoFINClick();
            return;
        }
    }
    // Tab on the remarks and on both tax ids goes to the button bar.
    if (Key == Qt::Key_Tab && senseModificadors && enfocat
        && (enfocat == observacions || enfocat == Editor("NIFImp") || enfocat == Editor("Nif"))) {
        Key = 0;
        if (BotoINT->isEnabled())
            BotoINT->setFocus(Qt::TabFocusReason);
        return;
    }
    // Backspace at a wholly selected (or empty) first document text goes back to the data page.
    if (Key == Qt::Key_Backspace && enfocat && enfocat == activitatA && PageControl->count() > 1
        && activitatA->selectedText() == activitatA->text()) {
        Key = 0;
        activitatA->deselect();
        PageControl->setCurrentWidget(Mant);
        if (observacions && observacions->isEnabled()) {
            observacions->setFocus(Qt::BacktabFocusReason);
            observacions->selectAll();
        }
        RefrescaBotonsSegonsPosicio();
        return;
    }
    tZ72DatosInicialesMFF::FormKeyDown(Key, Shift);
}

bool TKDDatosInicialesMFF::eventFilter(QObject* watched, QEvent* e)
{
    // Backspace on the confirm button, for a user who may edit, returns to the page's last editor.
    if (watched == BotoINT && e->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
        tZ72Edit* ultim = UltimEditorPagina();
        if (TeDretModificar() && ultim && ultim->isEnabled() && ultim->isVisible()) {
            ultim->setFocus(Qt::BacktabFocusReason);
            ultim->selectAll();
        }
        return true;
    }
    return tZ72DatosInicialesMFF::eventFilter(watched, e);
}

void TKDDatosInicialesMFF::PageControlChange()
{
    tZ72DatosInicialesMFF::PageControlChange();
    if (EnDocuments()) {
        if (auto* nom = findChild<tZ72Label*>(QStringLiteral("NomEmpresaFormulari")))
            nom->SetCaption(Codi->text().trimmed());
        if (tZ72Edit* nif = Editor("Nif"))
            PosaUltimControl(nif);
        tZ72Edit* activitatA = Editor("ActivitatA");
        if (activitatA && (fCalEditarTotsElsCampsAlModificar || fEstat == etModificant || fEstat == etAlta) && activitatA->isEnabled())
            activitatA->setFocus(Qt::TabFocusReason);
    } else if (tZ72Edit* observacions = Editor("Observacions")) {
        PosaUltimControl(observacions);
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDDatosInicialesMFF::BotoINIClick()
{
    QWidget* enfocat = Enfocat();
    const bool barra = fPosicio == poMRBotons || (enfocat && qobject_cast<QAbstractButton*>(enfocat));
    if (barra && fEstat != etBuit && TeDretModificar()) {
        // From the button bar: edit every field in sequence from the page's first one.
        fCalEditarTotsElsCampsAlModificar = true;
        tZ72Edit* primer = EnDocuments() ? Editor("ActivitatA") : Codi;
        if (primer && primer->isEnabled()) {
            primer->setFocus(Qt::OtherFocusReason);
            primer->selectAll();
        }
        return;
    }
    tZ72DatosInicialesMFF::BotoINIClick();
}

void TKDDatosInicialesMFF::BotoFINClick()
{
    tZ72DatosInicialesMFF::BotoFINClick();
    fCalEditarTotsElsCampsAlModificar = false;
}

void TKDDatosInicialesMFF::BotoF3Click()
{
    const int codi = CodiRecercaF3();
    if (codi == 0) {
        tZ72DatosInicialesMFF::BotoF3Click();
        return;
    }
    QPointer<tZ72Edit> edit = qobject_cast<tZ72Edit*>(Enfocat());
    // The tax offices are listed without the link to their maintenance.
    const qint64 resposta = ExecutaBuscaF3(codi, codi == 10020 ? 0 : 1);
    if (resposta == BuscaF3Triat && edit) {
        edit->setFocus(Qt::OtherFocusReason);
        MostraDescripcionsIAE();
        if (fEstat == etMostra)
            SetEstat(etModificant);
    }
    RefrescaBotonsSegonsPosicio();
}

void TKDDatosInicialesMFF::ColocaControls()
{
    tZ72DatosInicialesMFF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}
