#include "KD.Operacions.MantenimentMCB.h"

#include "KD.Llistes.Mestres.h"

#include "KD.Mestres.DadesInicials.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Core.Acces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"

#include <QApplication>

TKDMCMF* KDMCMF = nullptr;

namespace {

constexpr TColor kColor = 358917;  // 0x057A05
// The catalogue's texts 30001 to 30029 are the words of amounts written out: this window's
// captions and messages are its own Spanish texts.
const QString kTitol = QStringLiteral("Medios de Cobro");

QString MissatgeMitjaNoEsborrable()
{
    return QStringLiteral("Este medio de cobro no se puede borrar.");
}

}  // namespace

tKDMCMF_B::tKDMCMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDMCB");
}

void tKDMCMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDMCB");
    TZ72MANTRF_B::ObraTaules();
}

bool tKDMCMF_B::Esborra()
{
    try {
        return TZ72MANTRF_B::Esborra();
    } catch (const Exception&) {
        // A code still in use (the cash journal, documents): the record stays.
        throw Exception(MissatgeMitjaNoEsborrable());
    }
}

TKDMCMF::TKDMCMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDMCMF"));
    ColorMarcs = kColor;
    SetBackEnd(new tKDMCMF_B(this));

    Codi->CampTaula = QStringLiteral("M_CODIGO");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(2);
    Codi->Longitud = 2;
    Codi->Majuscules = true;
    QString valids;
    for (int c = 0x20; c <= 255; ++c)
        if (CaracterValidCodiMitja(QChar(c)))
            valids += QChar(c);
    Codi->CaractersValids = valids;
    Codi->OnValida = [](tZ72Edit* e, QString& text, bool) {
        text = text.trimmed();
        e->setText(text);
        return true;
    };
    Descrip->CampTaula = QStringLiteral("M_NOMBRE");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(20);
    Descrip->Longitud = 20;

    QWidget* p = PanellPrincipal;
    int y = 84;
    const int xe = 190;
    fCamps.Afegeix(p, "Decimals", "M_NUMDEC", tNumericPositiu, 1, 0, 16, y, xe, 30, 0, "Nº Dígitos Decimales");
    fCamps.Afegeix(p, "Canvi", "M_CAMBIO", tNumeric, 8, 4, 16, y += 30, xe, 110, 0, "Valor en Euros");
    fCamps.Afegeix(p, "DataValor", "M_FECHVAL", tData, 8, 0, 16, y += 30, xe, 100, 0, "Fecha Valor");
    fCamps.Afegeix(p, "BAN_REM", "M_BAN_REM", tNumericPositiu, 2, 0, 16, y += 30, xe, 40, 0, "Banco Remesa");
    fCamps.Afegeix(p, "tpc_ban", "M_TPC_BAN", tNumeric, 6, 3, 16, y += 30, xe, 80, 0, "% Descuento Banco");
    fCamps.Afegeix(p, "OBSERVAC", "M_COMENTAR", tCaracter, 35, 0, 16, y += 30, xe, 300, 0, "Comentario");
    fCamps.Afegeix(p, "ClauSeleccio", "M_CLAVE", tNumeric, 3, 0, 16, y += 30, xe, 50, 0, "Clv. Sel.");
}

void TKDMCMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("ClauSeleccio")))
        PosaUltimControl(ultim);
    ColocaControls();
}

void TKDMCMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(kTitol);
    if (TitolFitxer) {
        TitolFitxer->setText(windowTitle());
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(QStringLiteral("&Código"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(QStringLiteral("&Nombre"));
}

void TKDMCMF::BotoSUPClick()
{
    if (fEstat != etBuit && EsMitjaCobramentIntern(Codi->text())) {
        MostraMissatge(MissatgeMitjaNoEsborrable(), mtInformation, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    TZ72MANTRF::BotoSUPClick();
}

void TKDMCMF::BotoF4Click()
{
    if (fEstat == etMostra)
        MostraLlistatsMitjansCobrament();
}

void TKDMCMF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::PreparaModificacions(parModificacions);
    if (PageControl->currentWidget() != Mant)
        return;
    // F4 on a shown record prints the payment means' list.
    parModificacions[tBotoF4].pEnabled = fEstat == etMostra;
    // On the data page the first two-line button opens the record's attachments.
    PreparaBotoAnnexos(parModificacions[tBoto2LinA], AnnexosActius(),
                       fEstat == etMostra || fEstat == etModificant, fPosicio == poMRBotons, OperacioAnnexosMitjans,
                       AcTotal, HiHaImatgesoAnnexesAnnexes());
}

void TKDMCMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    if (PageControl->currentWidget() == Mant && DonaTag(Boto2LinA) != OperacioAnnexosMitjans)
        PosaBotoAnnexos(Boto2LinA, OperacioAnnexosMitjans);
}

void TKDMCMF::Boto2LinAClick()
{
    if (DonaTag(Boto2LinA) == OperacioAnnexosMitjans) {
        MostraAnnexesRegistre(this, OperacioAnnexosMitjans);
        return;
    }
    TZ72MANTRF::Boto2LinAClick();
}

void TKDMCMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Backspace && fEstat == etBuit && QApplication::focusWidget() == Codi
        && (Codi->text().isEmpty() || (Codi->cursorPosition() == 0 && !Codi->hasSelectedText()))) {
        Key = 0;
        return;
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}

void MostraMitjansCobrament()
{
    ObreFinestraMDI(KDMCMF, OperacioMitjansCobrament);
}

void TKDMCMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}
