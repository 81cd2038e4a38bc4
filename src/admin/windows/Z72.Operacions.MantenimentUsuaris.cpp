#include "Z72.Operacions.MantenimentUsuaris.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.IdentificaUsuari.h"
#include "Z72.Operacions.MantenimentUsuaris_B.h"
#include "Z72.Operacions.UsuarisValors.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>

TZ72MantUsuariMFF* MantUsuariMFF = nullptr;

namespace {

// Language texts of the window.
constexpr int kTextCodi = 1500;
constexpr int kTextNom = 1501;
constexpr int kTextClau = 1502;
constexpr int kTextTitol = 1503;
constexpr int kTextRegistre = 1504;
constexpr int kTextLlista = 1505;
constexpr int kTextImportar = 1506;
constexpr int kTextEMail = 1508;
constexpr int kTextSMTPServidor = 1509;
constexpr int kTextSMTPUsuari = 1510;
constexpr int kTextSMTPClau = 1511;
constexpr int kTextCorreu = 1512;
constexpr int kTextPOP3Servidor = 1513;
constexpr int kTextPOP3Usuari = 1514;
constexpr int kTextPOP3Clau = 1515;
constexpr int kTextEnviament = 1516;
constexpr int kTextRecepcio = 1517;

constexpr TColor kColorMarcs = 0x00EA7500;

const QString kDefecteImportar = QStringLiteral("A$Importar#Usuarios");

// Puts the editor's binding back when a save ends, whatever way it ends.
struct RestauraVincle {
    tZ72Edit* Editor;
    QString Camp;
    ~RestauraVincle() { Editor->CampTaula = Camp; }
};

}  // namespace

TZ72MantUsuariMFF::TZ72MantUsuariMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("MantUsuariMFF"));
    ColorMarcs = kColorMarcs;
    auto* backEnd = new tZ72NUSMFF_B(this);
    SetBackEnd(backEnd);
    // A new user's initial password, typed twice, before the row is written.
    backEnd->DemanaClauInicial = [this](const QString& parCodi) {
        TZ72ClauNovaF dialeg(parCodi, this,
                             QStringLiteral("Escriba la contraseña inicial del usuario %1. Al entrar por primera vez "
                                            "deberá cambiarla por una propia.")
                                 .arg(parCodi.trimmed()));
        return dialeg.exec() == QDialog::Accepted ? dialeg.Clau() : QString();
    };

    Codi->CampTaula = QStringLiteral("U_CODIGO");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(10);
    Codi->Longitud = 10;
    Codi->Majuscules = true;
    Descrip->CampTaula = QStringLiteral("U_NOMBRE");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(25);
    Descrip->Longitud = 25;

    LabelClave = new tZ72Label(PanellPrincipal);
    LabelClave->setObjectName(QStringLiteral("LabelClave"));
    LabelClave->move(13, 80);
    Clave = NouEditor(PanellPrincipal, QStringLiteral("Clave"), QStringLiteral("U_CLAVE"), 10, 149, 78, 12);
    Clave->setEchoMode(QLineEdit::Password);
    LabelClave->setBuddy(Clave);

    EditEsSuper = NouEditor(PanellPrincipal, QStringLiteral("EditEsSuper"), QStringLiteral("U_SUPER"), 10, 0, 0, 2);
    EditDiscEmp = NouEditor(PanellPrincipal, QStringLiteral("EditDiscEmp"), QStringLiteral("U_DISCEMP"), 10, 0, 0, 2);
    EditDiscDUP = NouEditor(PanellPrincipal, QStringLiteral("EditDiscDUP"), QStringLiteral("U_DISCDUP"), 10, 0, 0, 2);
    for (tZ72Edit* e : {EditEsSuper, EditDiscEmp, EditDiscDUP})
        e->hide();

    MarcEMail = new tZ72Marc(PanellPrincipal);
    MarcEMail->setObjectName(QStringLiteral("MarcEMail"));
    MarcEMail->setGeometry(13, 104, 600, 158);
    LabelE_MAIL = new tZ72Label(MarcEMail);
    LabelE_MAIL->setObjectName(QStringLiteral("LabelE_MAIL"));
    LabelE_MAIL->move(12, 24);
    U_E_MAIL = NouEditor(MarcEMail, QStringLiteral("U_E_MAIL"), QStringLiteral("U_E_MAIL"), 60, 200, 22, 44);
    LabelE_MAIL->setBuddy(U_E_MAIL);

    MarcEnviament = new tZ72Marc(MarcEMail);
    MarcEnviament->setObjectName(QStringLiteral("MarcEnviament"));
    MarcEnviament->setGeometry(10, 50, 286, 100);
    MarcRecepcio = new tZ72Marc(MarcEMail);
    MarcRecepcio->setObjectName(QStringLiteral("MarcRecepcio"));
    MarcRecepcio->setGeometry(304, 50, 286, 100);

    struct Fila {
        tZ72Edit** Editor;
        const char* Nom;
        int Id;
        const char* Defecte;
        bool Clau;
    };
    auto posaGrup = [&](tZ72Marc* marc, std::initializer_list<Fila> files) {
        int y = 16;
        for (const Fila& f : files) {
            auto* label = new tZ72Label(marc);
            label->setObjectName(QStringLiteral("Label") + QString::fromLatin1(f.Nom));
            label->move(10, y + 2);
            *f.Editor = NouEditor(marc, QString::fromLatin1(f.Nom), QString::fromLatin1(f.Nom), 60, 100, y, 22);
            if (f.Clau)
                (*f.Editor)->setEchoMode(QLineEdit::Password);
            label->setBuddy(*f.Editor);
            fTextos.Afegeix(label, f.Id, QString::fromUtf8(f.Defecte));
            y += 25;
        }
    };
    posaGrup(MarcEnviament, {{&U_SMTP_S, "U_SMTP_S", kTextSMTPServidor, "Servidor", false},
                             {&U_SMTP_U, "U_SMTP_U", kTextSMTPUsuari, "Usuario", false},
                             {&U_SMTP_C, "U_SMTP_C", kTextSMTPClau, "Contraseña", true}});
    posaGrup(MarcRecepcio, {{&U_POP3_S, "U_POP3_S", kTextPOP3Servidor, "Servidor", false},
                            {&U_POP3_U, "U_POP3_U", kTextPOP3Usuari, "Usuario", false},
                            {&U_POP3_C, "U_POP3_C", kTextPOP3Clau, "Contraseña", true}});

    for (tZ72Marc* m : {MarcGeneral, MarcEMail, MarcEnviament, MarcRecepcio})
        m->SetColorMarc(kColorMarcs);

    // The code and the hidden editors refuse "~".
    for (tZ72Edit* e : {Codi, EditEsSuper, EditDiscEmp, EditDiscDUP})
        e->OnValida = [](tZ72Edit*, QString& parValor, bool) { return CodiValida(parValor); };

    fTextos.Afegeix(LabelCodi, kTextCodi, QStringLiteral("Código Usuario"));
    fTextos.Afegeix(LabelDescrip, kTextNom, QStringLiteral("&Nombre"));
    fTextos.Afegeix(LabelClave, kTextClau, QStringLiteral("C&lave de Entrada "));
    fTextos.Afegeix(LabelE_MAIL, kTextEMail, QStringLiteral("Dirección e-mail usuario"));
    fTextos.Afegeix(MarcEMail, kTextCorreu, QStringLiteral("Correo Electrónico"));
    fTextos.Afegeix(MarcEnviament, kTextEnviament, QStringLiteral("Envío"));
    fTextos.Afegeix(MarcRecepcio, kTextRecepcio, QStringLiteral("Recepción"));
    fTextos.Afegeix(TitolFitxer, kTextRegistre, QStringLiteral("Usuario"));
    fTextos.Afegeix(TitolEdGlo, kTextLlista, QStringLiteral("Usuarios"));
}

tZ72Edit* TZ72MantUsuariMFF::NouEditor(QWidget* parPare, const QString& parNom, const QString& parCamp, int parLongitud,
                                       int x, int y, int parAmpleCaracters)
{
    auto* e = new tZ72Edit(parPare);
    e->setObjectName(parNom);
    e->CampTaula = parCamp;
    e->SetTipus(tCaracter);
    e->SetMaxLength(parLongitud);
    e->Longitud = parLongitud;
    e->setGeometry(x, y, parAmpleCaracters * qMax(7, e->fontMetrics().averageCharWidth()) + 12, e->height());
    return e;
}

void TZ72MantUsuariMFF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    PermetreModificarCodi = true;
    Descrip->resize(qMax(Descrip->width(), 25 * Descrip->fontMetrics().averageCharWidth() + 12), Descrip->height());
    PosaUltimControl(U_POP3_C);
    setTabOrder(Codi, Descrip);
    setTabOrder(Descrip, Clave);
    setTabOrder(Clave, U_E_MAIL);
    setTabOrder(U_E_MAIL, U_SMTP_S);
    setTabOrder(U_SMTP_S, U_SMTP_U);
    setTabOrder(U_SMTP_U, U_SMTP_C);
    setTabOrder(U_SMTP_C, U_POP3_S);
    setTabOrder(U_POP3_S, U_POP3_U);
    setTabOrder(U_POP3_U, U_POP3_C);
    setTabOrder(U_POP3_C, BotoINT);
    CarregaIdioma();
    ColocaControls();
}

void TZ72MantUsuariMFF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    // The mail frame reaches below the standard panel: the table has no observations.
    if (PanellPrincipal && MarcGeneral && MarcGeneral->geometry().bottom() + 8 > PanellPrincipal->height())
        PanellPrincipal->resize(PanellPrincipal->width(), MarcGeneral->geometry().bottom() + 8);
}

void TZ72MantUsuariMFF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fTextos.Aplica();
    setWindowTitle(tZ72TextosFinestra::Text(kTextTitol, QStringLiteral("Mantenimiento de Usuarios")));
    ColocaControls();
}

tZ72NUSMFF_B* TZ72MantUsuariMFF::BackEndUsuaris() const
{
    return qobject_cast<tZ72NUSMFF_B*>(fBackEnd);
}

bool TZ72MantUsuariMFF::MostraSupervisor() const
{
    return EditEsSuper->text().trimmed() == QLatin1String("S");
}

bool TZ72MantUsuariMFF::CodiValida(const QString& parValor)
{
    return parValor.trimmed() != QLatin1String("~");
}

bool TZ72MantUsuariMFF::ExecutaAlta(tZ72BDError& parTipusError)
{
    tZ72NUSMFF_B* b = BackEndUsuaris();
    if (fEstat != etAltaPerReferencia || !b || !b->Taula)
        return TZ72MANTRF::ExecutaAlta(parTipusError);
    // The reference user's settings, taken before the new row exists.
    const QVariantMap referencia = b->ValorsRegistreActual();
    if (!TZ72MANTRF::ExecutaAlta(parTipusError))
        return false;
    try {
        b->CopiaValorsReferencia(referencia);
    } catch (const Exception& e) {
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
    }
    b->CarregaEditorsDeCampsTaula(vLlistaObj);
    b->ActualitzaEditorsDeCampsTaula(vLlistaObj, false);
    return true;
}

int TZ72MantUsuariMFF::GravaModificacions(bool parPregunta, bool parForcat)
{
    int resultat = mrNo;
    {
        // The hidden supervisor mark is never written from this window.
        RestauraVincle vincle{EditEsSuper, EditEsSuper->CampTaula};
        EditEsSuper->CampTaula.clear();
        try {
            resultat = TZ72MANTRF::GravaModificacions(parPregunta, parForcat);
        } catch (...) {
            if (ExisteixGLOB())
                GLOB().EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
            throw;
        }
    }
    if (resultat == mrYes && fEstat != etBuit && EsUsuariActiu(Codi->TextSenseFormat()))
        GLOB().ThreadPrincipal->SetNomUsuari(Descrip->TextSenseFormat());
    if (ExisteixGLOB())
        GLOB().EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
    return resultat;
}

void TZ72MantUsuariMFF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    const bool super = MostraSupervisor();
    const bool mant = PageControl->currentWidget() == Mant;
    QWidget* enfocat = QApplication::focusWidget();

    if (super)
        m[tBotoSUP].pEnabled = false;
    if (super && fEstat >= etAlta)
        m[tModCodi].pEnabled = fEstat == etModificant && enfocat == Codi;
    if (mant) {
        m[tBoto2LinA].pVisible = true;
        m[tBoto2LinA].pEnabled = false;
        m[tBoto2LinA].pTag = kTextImportar;
    }
    if (!EnEdicioGlobal()) {
        m[tBotoF4].pTipusImatge = tBoto_F4;
        m[tBotoF4].pTag = 5008;
        m[tBotoF4].pEnabled = false;
    }
    if (mant && fPosicio == poMRBotons)
        m[tBotoFIN].pEnabled = false;
}

void TZ72MantUsuariMFF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    // The caption keeps a readable text while the language has none.
    if (PageControl->currentWidget() == Mant)
        tZ72TextosFinestra::AplicaA(Boto2LinA, tZ72TextosFinestra::Text(kTextImportar, kDefecteImportar));
}

void TZ72MantUsuariMFF::BotoSUPClick()
{
    // A supervisor is never deleted; nothing is asked or shown.
    if (MostraSupervisor())
        return;
    TZ72MANTRF::BotoSUPClick();
}

void TZ72MantUsuariMFF::BotoF3Click()
{
    // Passwords are never search criteria.
    if (fEstat == etBuit && !BuscantSequencial)
        for (QObject* o : vLlistaObj)
            if (EsEditorClauUsuari(o))
                static_cast<tZ72Edit*>(o)->clear();
    TZ72MANTRF::BotoF3Click();
}

void MostraMantenimentUsuaris()
{
    ObreFinestraMDI(MantUsuariMFF, OperacioMantenimentUsuaris);
}
