#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Operacions.Correspondencia.Estat.h"
#include "Z72.Operacions.Correspondencia.Textos.h"

#include <utility>

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.DetallCorrespondencia.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Correu.Envio.h"
#include "Z72.Correu.Marques.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.EditorRTF.BarraBotons.h"
#include "Z72.EditorRTF.Impressio.h"
#include "Z72.EditorRTF.Preguntes.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.Correspondencia.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TZ72Correspondencia* FinestraCorrespondencia = nullptr;

QString T(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// The items of a "|"-separated language text: the catalogue's whole line (a text alone is only
// the part before its first "|").
QStringList Items(int parId, const char* parReserva)
{
    const QString text = DonaTextIdioma(parId), resta = DonaHintIdioma(parId);
    if (text.trimmed().isEmpty() || text == QString::number(parId))
        return QString::fromUtf8(parReserva).split(u'|');
    return (resta.isEmpty() ? text : text + u'|' + resta).split(u'|');
}

}  // namespace

TZ72Correspondencia::TZ72Correspondencia(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72Correspondencia"));
    setMinimumSize(640, 480);
    resize(900, 640);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabTextos = new QWidget;
    TabTextos->setObjectName(QStringLiteral("TabTextos"));
    fTextos = new tZ72PaginaTextosCorrespondencia(this, TabTextos);
    (new QVBoxLayout(TabTextos))->addWidget(fTextos);
    TabEnvios = new QWidget;
    TabEnvios->setObjectName(QStringLiteral("TabEnvios"));
    TabEstat = new QWidget;
    TabEstat->setObjectName(QStringLiteral("TabEstat"));
    fEstat = new tZ72PaginaEstatCorrespondencia(this, TabEstat);
    (new QVBoxLayout(TabEstat))->addWidget(fEstat);
    PageControl->addTab(TabTextos, QString());
    PageControl->addTab(TabEnvios, QString());
    PageControl->addTab(TabEstat, QString());
    PageControl->setCurrentWidget(TabEnvios);

    PanelEnvios = new QWidget(TabEnvios);
    PanelEnvios->setObjectName(QStringLiteral("PanelEnvios"));
    const auto etiqueta = [this](const char* parNom) {
        auto* l = new QLabel(PanelEnvios);
        l->setObjectName(QString::fromLatin1(parNom));
        return l;
    };
    const auto camp = [this](const char* parNom, int parAmple) {
        auto* e = new QLineEdit(PanelEnvios);
        e->setObjectName(QString::fromLatin1(parNom));
        e->resize(parAmple, 21);
        e->installEventFilter(this);
        return e;
    };
    LEmpresa = etiqueta("LEmpresa");
    ENumero = camp("ENumero", 70);
    EEmpresa = camp("EEmpresa", 330);
    DescripIdioma = etiqueta("DescripIdioma");
    LPersona = etiqueta("LPersona");
    EPersona = camp("EPersona", 330);
    LEmail = etiqueta("LEmail");
    EEmail = camp("EEmail", 420);
    LDomicili = etiqueta("LDomicili");
    EDomicili = camp("EDomicili", 330);
    LLocalitat = etiqueta("LLocalitat");
    ELocalitat = camp("ELocalitat", 330);
    LPais = etiqueta("LPais");
    EPais = camp("EPais", 200);
    LNumGrup = etiqueta("LNumGrup");
    ENumGrup = camp("ENumGrup", 50);
    LNomGrup = etiqueta("LNomGrup");
    ENomGrup = camp("ENomGrup", 330);
    LDestinataris = etiqueta("LDestinataris");
    EDestinataris = new QComboBox(PanelEnvios);
    EDestinataris->setObjectName(QStringLiteral("EDestinataris"));
    EDestinataris->resize(200, 22);
    LCampoEMail = etiqueta("LCampoEMail");
    ECampoEMail = new QComboBox(PanelEnvios);
    ECampoEMail->setObjectName(QStringLiteral("ECampoEMail"));
    ECampoEMail->resize(160, 22);
    LCondicions = etiqueta("LCondicions");
    ECondicions = camp("ECondicions", 420);
    LMintusTramesaSerie = etiqueta("LMintusTramesaSerie");
    EMintusTramesaSerie = camp("EMintusTramesaSerie", 50);
    EMintusTramesaSerie->setText(QStringLiteral("2"));
    LMintusTramesaSerie2 = etiqueta("LMintusTramesaSerie2");
    LAsunto = etiqueta("LAsunto");
    EAsunto = camp("EAsunto", 420);
    EAsunto->setMaxLength(60);
    LAdjuntar = etiqueta("LAdjuntar");
    EAdjuntar = new tZ72EditAdjunts(PanelEnvios);
    EAdjuntar->setObjectName(QStringLiteral("EAdjuntar"));
    EAdjuntar->resize(420, 21);
    EAdjuntar->OnResize = [this] { Colloca(); };
    BotoAdjunt = new tZ72SpeedButton(PanelEnvios);
    BotoAdjunt->setObjectName(QStringLiteral("BotoAdjunt"));
    BotoAdjunt->SetTipusBoto(tZ72TSB_F3);
    LMissatge = etiqueta("LMissatge");
    LTitolEnviament = etiqueta("LTitolEnviament");
    LTitolEnviament->setStyleSheet(QStringLiteral("color: rgb(0,117,234); font-weight: bold;"));
    SeleccionDestinatarios = new QWidget(PanelEnvios);
    SeleccionDestinatarios->setObjectName(QStringLiteral("SeleccionDestinatarios"));
    auto* hs = new QHBoxLayout(SeleccionDestinatarios);
    hs->setContentsMargins(0, 0, 0, 0);
    SeleccioTots = new QRadioButton(SeleccionDestinatarios);
    SeleccioSenseEMail = new QRadioButton(SeleccionDestinatarios);
    SeleccioTots->setChecked(true);
    hs->addWidget(SeleccioTots);
    hs->addWidget(SeleccioSenseEMail);

    EMissatgePanelContenidor = new QWidget(PanelEnvios);
    EMissatgePanelContenidor->setObjectName(QStringLiteral("EMissatgePanelContenidor"));
    EMissatgePanelContenidor->setStyleSheet(QStringLiteral("#EMissatgePanelContenidor { background: red; }"));
    auto* vm = new QVBoxLayout(EMissatgePanelContenidor);
    vm->setContentsMargins(1, 1, 1, 1);
    vm->setSpacing(0);
    EMissatge = new tZ72EditorRTF(EMissatgePanelContenidor);
    EMissatge->setObjectName(QStringLiteral("EMissatge"));
    EMissatge->installEventFilter(this);
    EMissatge->SetZoom(100);
    vm->addWidget(EMissatge, 1);

    // The bar.
    const auto boto = [this](const char* parNom, tZ72SpeedButtonTipusBoto parTipus, tZ72TipusImatge parImatge) {
        auto* b = new tZ72SpeedButton(this);
        b->setObjectName(QString::fromLatin1(parNom));
        b->SetTipusBoto(parTipus);
        b->SetTipusImatge(parImatge);
        return b;
    };
    InfoImpre = new tZ72InfoImpre(this);
    InfoImpre->setObjectName(QStringLiteral("InfoImpre"));
    const auto boto2 = [this](const char* parNom) {
        auto* b = new tZ72Boto2Lin(this);
        b->setObjectName(QString::fromLatin1(parNom));
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    const auto zoom = [this](const char* parNom, int parId, const char* parHint, const char* parText, const char* parImatge) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(parNom));
        b->setToolTip(T(parId, parHint));
        b->setFocusPolicy(Qt::NoFocus);
        const QPixmap px = CarregaBitmapRecurs(QString::fromLatin1(parImatge));
        if (px.isNull())
            b->setText(QString::fromUtf8(parText));
        else
            b->setIcon(px);
        return b;
    };
    BotoConfig = boto("BotoConfig", tZ72Config, tBoto_Redef_Txt);
    // No function key of its own: a click only.
    BotoConfigImpressora = boto("BotoConfigImpressora", tZ72Indefinit, tBoto_ConfigReixa);
    Boto2LinA = boto2("Boto2LinA");
    Boto2LinB = boto2("Boto2LinB");
    Boto2LinC = boto2("Boto2LinC");
    Boto2LinD = boto2("Boto2LinD");
    Boto2LinDetall = boto2("Boto2LinDetall");
    FerPetit = zoom("FerPetit", 19402, "Reducir", "−", "BOTO_PREVIEW_FPETIT");
    FerGran = zoom("FerGran", 19403, "Ampliar", "+", "BOTO_PREVIEW_FGRAN");
    BotoMembret = boto("BotoMembret", tZ72Config, tBoto_Membret);
    BotoF2 = boto("BotoF2", tZ72TSB_F2, tBoto_F2_EMailFax);
    BotoF3 = boto("BotoF3", tZ72TSB_F3, tBoto_F3);
    BotoF4 = boto("BotoF4", tZ72TSB_F4, tBoto_F4_Fitxa);
    BotoINS = boto("BotoINS", tZ72TSB_INS, tBoto_INS_Referencia);
    BotoSUP = boto("BotoSUP", tZ72TSB_SUP, tBoto_DEL);
    BotoINI = boto("BotoINI", tZ72TSB_INI, tBoto_INI_Cancelar);
    BotoINT = boto("BotoINT", tZ72TSB_INT, tBoto_INT_Pantalla);
    BotoFIN = boto("BotoFIN", tZ72TSB_FIN, tBoto_FIN_Final);
    BotoESC = boto("BotoESC", tZ72TSB_ESC, tBoto_ESC_Salir);
    BotoMembret->setMinimumWidth(44);
    connect(BotoConfig, &QAbstractButton::clicked, this, [this] { BotoConfigClick(); });
    connect(BotoConfigImpressora, &QAbstractButton::clicked, this, [this] { BotoConfigImpressoraClick(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    connect(Boto2LinD, &QAbstractButton::clicked, this, [this] { Boto2LinDClick(); });
    connect(Boto2LinDetall, &QAbstractButton::clicked, this, [this] { Boto2LinDetallClick(); });
    connect(FerGran, &QAbstractButton::clicked, this, [this] {
        if (PaginaEstat())
            PaginaEstat()->Detall->FerGran();
    });
    connect(FerPetit, &QAbstractButton::clicked, this, [this] {
        if (PaginaEstat())
            PaginaEstat()->Detall->FerPetit();
    });
    connect(BotoMembret, &QAbstractButton::clicked, this, [this] {
        MembreteActivat = !MembreteActivat;
        BotoMembret->SetTipusImatge(MembreteActivat ? tBoto_Membret : tBoto_MembretBlanc);
    });
    connect(BotoAdjunt, &QAbstractButton::clicked, this, [this] { BotoAdjuntClick(); });
    EAdjuntar->installEventFilter(this);
    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });
    connect(BotoSUP, &QAbstractButton::clicked, this, [this] { BotoSUPClick(); });
    connect(BotoINI, &QAbstractButton::clicked, this, [this] { BotoINIClick(); });
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoFINClick(); });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { close(); });
    // The sending page's bar follows the field that has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ara) {
        if (ara && isAncestorOf(ara))
            RefrescaBotons();
    });
    connect(EDestinataris, &QComboBox::currentIndexChanged, this, [this] { PreparaDestinatarisSerie(); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    connect(ENumero, &QLineEdit::editingFinished, this, [this] {
        if (ENumero->isModified()) {
            ENumero->setModified(false);
            CarregaDestinatari(ENumero->text());
        }
    });
}

TZ72Correspondencia::~TZ72Correspondencia()
{
    if (FinestraCorrespondencia == this)
        FinestraCorrespondencia = nullptr;
}

TZ72Correspondencia* TZ72Correspondencia::Finestra() { return FinestraCorrespondencia; }

bool TZ72Correspondencia::AmbDades()
{
    TZ72Correspondencia* f = FinestraCorrespondencia;
    if (!f)
        return false;
    for (QLineEdit* e : {f->ENumero, f->EEmpresa, f->EPersona, f->EEmail, f->EDomicili, f->ELocalitat, f->EPais, f->EAsunto})
        if (!e->text().trimmed().isEmpty())
            return true;
    return f->EAdjuntar->Count() > 0;
}

void TZ72Correspondencia::FormCreate()
{
    TZ72FinestraF::FormCreate();
    if (tZ72DadesDeThread* ctx = Context())
        MembreteActivat = EsSi(ctx->ValorUSU(QStringLiteral("U_I_MEMBR")).toString()) ||
                          ctx->ValorUSU(QStringLiteral("U_I_MEMBR")).isNull();
    BotoMembret->SetTipusImatge(MembreteActivat ? tBoto_Membret : tBoto_MembretBlanc);
    ConfiguraNumeroDestinatari(QStringLiteral("KDCLI"));
    CarregaIdioma();
    PageControlChange();
    ObraTaules();
    Colloca();
}

int TZ72Correspondencia::Missatge(int parId, const QString& parText, int parBotons)
{
    if (OnMissatge)
        return OnMissatge(parId, parText);
    return MostraMissatge(parText, parBotons == 0 ? mtWarning : mtConfirmation, parBotons == 0 ? mbOK : (mbYes | mbNo), 0,
                          windowTitle(), parBotons == 0 ? mrOk : mrNo);
}

void TZ72Correspondencia::CarregaIdioma()
{
    TZ72FinestraF::CarregaIdioma();
    setWindowTitle(T(1044, "Correspondencia"));
    PageControl->setTabText(0, T(94021, "Textos"));
    PageControl->setTabText(1, T(94022, "Envíos"));
    PageControl->setTabText(2, T(94023, "Estado"));
    LPersona->setText(T(94014, "Persona"));
    LEmail->setText(T(94015, "Dirección Electrónica"));
    LDomicili->setText(T(94016, "Domicilio"));
    LLocalitat->setText(T(94017, "C.P./Localidad"));
    LPais->setText(T(94018, "País"));
    LNumGrup->setText(T(94012, "Número del grupo"));
    LNomGrup->setText(T(94013, "Nombre del grupo"));
    LDestinataris->setText(T(94004, "Destinatarios"));
    LCampoEMail->setText(T(94005, "Campo e-mail"));
    LCondicions->setText(T(94006, "Condiciones de Envío"));
    LMintusTramesaSerie->setText(T(94007, "Envío dentro de "));
    LMintusTramesaSerie2->setText(T(94008, "minutos"));
    LAsunto->setText(T(94009, "Asunto"));
    LAdjuntar->setText(T(94010, "Documentos Adjuntos"));
    LMissatge->setText(T(94011, "Mensaje"));
    SeleccioTots->setText(T(94019, "Todos"));
    SeleccioSenseEMail->setText(T(94020, "Sin E-mail"));
    // Recipient kinds of a mailing: captions, and the source of each as stored value.
    const int actual = qMax(0, EDestinataris->currentIndex());
    {
        const QSignalBlocker bloqueig(EDestinataris);
        EDestinataris->clear();
        const QStringList captions = Items(57000, "Clientes|Vendedores|Facturas");
        const QStringList fonts = Items(57001, "KDCLI|KDVEN|KDFAC,KDCLI,KDVEN");
        for (int i = 0; i < captions.size(); ++i)
            EDestinataris->addItem(captions.at(i), fonts.value(i));
        EDestinataris->setCurrentIndex(qMin(actual, EDestinataris->count() - 1));
    }
    PreparaDestinatarisSerie();
    LEmpresa->setText(T(938, "Número"));
    Colloca();
}

void TZ72Correspondencia::PageControlChange()
{
    PageControl->currentWidget() == TabTextos ? fTextos->Entra() : fTextos->Surt();
    // Leaving series mode applies the state filter again; entering "Estado" in single mode too.
    if (fEnvioEnSerie && PageControl->currentWidget() != TabEnvios)
        CanviaEnvioEnSerie(false);
    else if (PageControl->currentWidget() == TabEstat)
        fEstat->AplicaFiltreReixaEstat();
    if (PageControl->currentWidget() == TabEnvios && !EMissatgeBarraBotons) {
        // The formatting bar in one-line mode, under the message.
        EMissatgeBarraBotons = new TLLRTFGeneradorBarraBotons(EMissatgePanelContenidor);
        EMissatgeBarraBotons->setObjectName(QStringLiteral("EMissatgeBarraBotons"));
        EMissatgeBarraBotons->Regles = TLLRTFGeneradorBarraBotons::ssNone;
        EMissatgeBarraBotons->SetEditorRTF(EMissatge);
        EMissatgeBarraBotons->SetNomesUnaLinea(true);
        // No automatic zoom: the message shows at its size.
        EMissatge->SetZoom(100);
        if (EMissatgeBarraBotons->ComboFontName)
            EMissatgeBarraBotons->ComboFontName->setFixedWidth(240);
        for (QWidget* w : {static_cast<QWidget*>(EMissatgeBarraBotons->ComboParFonsColor),
                           static_cast<QWidget*>(EMissatgeBarraBotons->ComboInterlineat),
                           static_cast<QWidget*>(EMissatgeBarraBotons->BotoSUBINDEX),
                           static_cast<QWidget*>(EMissatgeBarraBotons->BotoTATXAT),
                           static_cast<QWidget*>(EMissatgeBarraBotons->BotoNUMEROS)})
            if (w)
                w->hide();
        static_cast<QVBoxLayout*>(EMissatgePanelContenidor->layout())->addWidget(EMissatgeBarraBotons);
    }
    if (PageControl->currentWidget() == TabEnvios && isVisible())
        (fEnvioEnSerie ? ENumGrup : ENumero)->setFocus();
    Colloca();
}

void TZ72Correspondencia::SetCorrespondenciaTipusEnviament(tZ72CorrespondenciaTipusEnviament parTipus)
{
    fTipus = (parTipus == teFax && !HiHaEnviamentExternActivat()) ? teCarta : parTipus;
    // The message page: a letter sheet, or the width of a mail body.
    tZ72PaginaRTF pagina;
    pagina.Amplada = fTipus == teEMail ? CmATwipsRTF(17.0) : CmATwipsRTF(21.0);
    pagina.Alcada = CmATwipsRTF(29.7);
    pagina.MargeEsquerre = pagina.MargeDret = pagina.MargeSuperior = pagina.MargeInferior = 0;
    EMissatge->Document().Pagina = pagina;
    EMissatge->Reformata();
    fFinArmat = false;
    Colloca();
}

void TZ72Correspondencia::CanviaEnvioEnSerie(bool parEnSerie)
{
    fEnvioEnSerie = parEnSerie;
    fFinArmat = false;
    if (!parEnSerie) {
        // The attachments the user may not remove belong to a mailing kind.
        for (int i = EAdjuntar->Count() - 1; i >= 0; --i)
            if (!EAdjuntar->Llista().GetAdjunt(i).UsuariPotEsborrar)
                EAdjuntar->Llista().Delete(i);
    } else {
        PreparaDestinatarisSerie();
    }
    fEstat->AplicaFiltreReixaEstat();
    Colloca();
    if (PageControl->currentWidget() == TabEnvios && isVisible())
        (parEnSerie ? ENumGrup : ENumero)->setFocus();
}

void TZ72Correspondencia::ConfiguraNumeroDestinatari(const QString& parTaula)
{
    if (parTaula.trimmed().isEmpty())
        return;
    fTaules = parTaula.trimmed().toUpper();
    ENumero->setMaxLength(10);
    LEmpresa->setText(T(938, "Número"));
}

bool TZ72Correspondencia::CarregaDestinatari(const QString& parCodi)
{
    DescripIdioma->clear();
    if (parCodi.trimmed().isEmpty())
        return true;
    tZ72DadesDeThread* ctx = Context();
    const tZ72CampsDestinatari c = DonaCampsDestinatari(TaulaDestinatari());
    if (!ctx || !c.Valid() || !ctx->ConnexioEmpresa().Connected())
        return false;
    const auto col = [](const QString& n) { return n.isEmpty() ? QStringLiteral("' '") : n; };
    const QString sql = QStringLiteral("SELECT ") +
                        QStringList{c.Clau, col(c.Nom), col(c.Persona), col(c.EMail), col(c.Fax), col(c.Domicili),
                                    col(c.Localitat), col(c.Pais),
                                    c.Idioma.isEmpty() ? QStringLiteral("1") : c.Idioma}
                            .join(u',') +
                        QStringLiteral(" FROM ") + TaulaDestinatari() + QStringLiteral(" WHERE ") + c.Clau +
                        QStringLiteral("=:par1");
    dal::Query q(ctx->ConnexioEmpresa(), sql);
    bool ok = false;
    const qlonglong numero = parCodi.trimmed().toLongLong(&ok);
    if (!ok)
        return false;
    q.SetParam(QStringLiteral("par1"), numero);
    if (!q.Open() || q.Eof())
        return false;
    ENumero->setText(q.Value(0).toString().trimmed());
    EEmpresa->setText(q.Value(1).toString().trimmed());
    EPersona->setText(q.Value(2).toString().trimmed());
    EEmail->setText(q.Value(3).toString().trimmed());
    EDomicili->setText(q.Value(5).toString().trimmed());
    ELocalitat->setText(q.Value(6).toString().trimmed());
    EPais->setText(q.Value(7).toString().trimmed());
    const int idioma = q.Value(8).toInt();
    q.Close();
    DescripIdioma->setText(idioma == 1   ? T(976, "Castellano")
                           : idioma == 2 ? T(977, "Catalán")
                           : idioma > 2  ? T(975, "Idioma ") + QString::number(idioma)
                                         : QString());
    SetCorrespondenciaTipusEnviament(EEmail->text().trimmed().isEmpty() ? teCarta : teEMail);
    return true;
}

void TZ72Correspondencia::PreparaDestinatarisSerie()
{
    if (!EDestinataris || EDestinataris->count() == 0)
        return;
    const int k = qMax(0, EDestinataris->currentIndex());
    const QString font = EDestinataris->itemData(k).toString();
    if (fEnvioEnSerie)
        fTaules = font;
    const tZ72CampsDestinatari c = DonaCampsDestinatari(DonaOrigenSerie(k).TaulaCamps);
    ECampoEMail->clear();
    if (!c.EMail.isEmpty())
        ECampoEMail->addItem(T(971, "E-mail"), c.EMail);
    ECampoEMail->setCurrentIndex(0);
    // A fixed subject of the kind.
    const QString fix = Items(57002, "||").value(k).trimmed();
    if (fEnvioEnSerie && !fix.isEmpty()) {
        EAsunto->setText(fix);
        EAsunto->setEnabled(false);
    } else {
        EAsunto->setEnabled(TipusEnviamentAdjunts == teaNormal);
    }
    EAdjuntar->setEnabled(TipusEnviamentAdjunts == teaNormal);
    if (!fEnvioEnSerie)
        return;
    // A kind with its own document (the invoice of each row) carries it first; the queuing puts
    // each recipient's file in place.
    for (int i = EAdjuntar->Count() - 1; i >= 0; --i)
        if (!EAdjuntar->Llista().GetAdjunt(i).UsuariPotEsborrar)
            EAdjuntar->Llista().Delete(i);
    const QString document = Items(57003, "||Factura").value(k).trimmed();
    if (!document.isEmpty()) {
        EAdjuntar->Llista().Insert(0, document, {tZ72FitxerAdjunt{QString(), true, document + QStringLiteral(".PDF")}});
        tZ72Adjunt a = EAdjuntar->Llista().GetAdjunt(0);
        a.UsuariPotEsborrar = false;
        EAdjuntar->Llista().SetAdjunt(0, a);
    }
}

void TZ72Correspondencia::CarregaGrup()
{
    tZ72DadesDeThread* ctx = Context();
    bool ok = false;
    const int grup = ENumGrup->text().trimmed().toInt(&ok);
    if (!ctx || !ok || !fEnvioEnSerie)
        return;
    tZ72GrupCorrespondencia g;
    QString error;
    if (!LlegeixGrupCorrespondencia(ctx->ConnexioComu(), ctx->LUsuari(), grup, g, &error)) {
        if (!error.isEmpty())
            Missatge(94002, T(94002, "Condición no válida: %s").replace(QLatin1String("%s"), error));
        if (g.Nom.isEmpty()) {
            ENomGrup->setFocus();
            return;
        }
    }
    ENomGrup->setText(g.Nom);
    for (int i = 0; i < EDestinataris->count(); ++i)
        if (EDestinataris->itemData(i).toString() == g.Desti)
            EDestinataris->setCurrentIndex(i);
    PreparaDestinatarisSerie();
    ECondicions->setText(g.Condicio);
    if (EAsunto->isEnabled())
        EAsunto->setText(g.Assumpte);
    for (int i = 0; i < ECampoEMail->count(); ++i)
        if (ECampoEMail->itemData(i).toString() == g.Camp)
            ECampoEMail->setCurrentIndex(i);
    if (ENomGrup->text().isEmpty())
        ENomGrup->setFocus();
    else if (ECondicions->text().isEmpty())
        ECondicions->setFocus();
    else if (EAsunto->text().isEmpty() && EAsunto->isEnabled())
        EAsunto->setFocus();
    else
        EMissatge->setFocus();
}

bool TZ72Correspondencia::ValidaEnviament()
{
    if (EAdjuntar->Count() == 0 && EMissatge->DonaText().trimmed().isEmpty() && EMissatge->Document().Imatges.isEmpty()) {
        Missatge(963, T(963, "No hay nada que enviar."));
        EMissatge->setFocus();
        return false;
    }
    if (fTipus == teEMail && EAsunto->text().trimmed().isEmpty() && TipusEnviamentAdjunts == teaNormal) {
        Missatge(964, T(964, "Falta el asunto del mensaje."));
        EAsunto->setFocus();
        return false;
    }
    if (!fEnvioEnSerie && fTipus == teEMail && !EEmail->text().contains(u'@')) {
        Missatge(966, T(966, "La dirección electrónica no es válida."));
        EEmail->setFocus();
        return false;
    }
    return true;
}

bool TZ72Correspondencia::ComprovaCompteSMTP()
{
    tZ72DadesDeThread* ctx = Context();
    const auto u = [ctx](const char* n) { return ctx ? ctx->ValorUSU(QString::fromLatin1(n)).toString().trimmed() : QString(); };
    if (u("U_SMTP_S").isEmpty() || u("U_SMTP_U").isEmpty() || u("U_SMTP_C").isEmpty()) {
        Missatge(895, T(895, "No hay una cuenta de correo configurada (servidor, usuario y contraseña)."));
        return false;
    }
    const QString port = u("U_SMTP_S").section(u':', 1).trimmed();
    if ((port == QLatin1String("465") || port == QLatin1String("587")) && !ComprovaModulSSL())
        return false;
    return true;
}

bool TZ72Correspondencia::ImprimeixPagina(bool parPantalla)
{
    if (PageControl->currentWidget() == TabTextos)
        fTextos->ImprimeixTexte(parPantalla);
    else if (PageControl->currentWidget() == TabEstat)
        fEstat->Imprimeix(parPantalla);
    else
        return false;
    return true;
}

void TZ72Correspondencia::BotoFINClick()
{
    if (ImprimeixPagina(false))
        return;
    tZ72DadesDeThread* ctx = Context();
    if (!ctx || !ctx->ConnexioEmpresa().Connected() || !ValidaEnviament())
        return;
    if (fTipus == teEMail && !ComprovaCompteSMTP())
        return;
    if (!fFinArmat) {
        // The first press arms the sending; the second sends.
        fFinArmat = true;
        RefrescaBotons();
        BotoFIN->setFocus();
        return;
    }
    fFinArmat = false;
    RefrescaBotons();
    bool ok = false;
    const int grup = ENumGrup->text().trimmed().toInt(&ok);
    if (fEnvioEnSerie && ok) {
        tZ72GrupCorrespondencia g{grup, ENomGrup->text().trimmed(), EDestinataris->currentData().toString(),
                                  ECondicions->text().trimmed(), EAsunto->text().trimmed(),
                                  ECampoEMail->currentData().toString()};
        QString error;
        if (!GravaGrupCorrespondencia(ctx->ConnexioComu(), ctx->LUsuari(), g, &error))
            Missatge(94003, T(94003, "No se ha podido guardar el grupo: %s").replace(QLatin1String("%s"), error));
    }
    EnviaCorrespondencia(false);
}

void TZ72Correspondencia::BotoINTClick()
{
    if (ImprimeixPagina(true))
        return;
    tZ72DadesDeThread* ctx = Context();
    if (!ctx || !ctx->ConnexioEmpresa().Connected() || !ValidaEnviament())
        return;
    EnviaCorrespondencia(true);
}

void TZ72Correspondencia::BuidaEnviament()
{
    TipusEnviamentAdjunts = teaNormal;
    OnEnviamentEnCua = nullptr;
    SeleccioTots->setChecked(true);
    for (QLineEdit* e : {ENumero, EEmpresa, EPersona, EEmail, EDomicili, ELocalitat, EPais, ENumGrup, ENomGrup, ECondicions, EAsunto})
        e->clear();
    DescripIdioma->clear();
    EMintusTramesaSerie->setText(QStringLiteral("2"));
    EDestinataris->setCurrentIndex(0);
    ECampoEMail->setCurrentIndex(0);
    EAdjuntar->Clear();
    EMissatge->Neteja();
    EAsunto->setEnabled(true);
    EAdjuntar->setEnabled(true);
    fFinArmat = false;
    Colloca();
}

void TZ72Correspondencia::BotoINIClick()
{
    if (PageControl->currentWidget() != TabEnvios)
        return;
    bool alguna = EAdjuntar->Count() > 0 || !EMissatge->DonaText().trimmed().isEmpty();
    for (QLineEdit* e : {ENumero, EEmpresa, EPersona, EEmail, EDomicili, ELocalitat, EPais, ENumGrup, ENomGrup, ECondicions, EAsunto})
        alguna = alguna || !e->text().isEmpty();
    if (alguna && Missatge(959, T(959, "¿Desea borrar el envío actual?"), 1) != mrYes)
        return;
    BuidaEnviament();
    (ENumero->isVisible() ? ENumero : ENumGrup)->setFocus();
}

void TZ72Correspondencia::Boto2LinAClick()
{
    if (PageControl->currentWidget() == TabEstat)
        fEstat->Boto2LinAClick();
    else if (PageControl->currentWidget() == TabEnvios)
        SetCorrespondenciaTipusEnviament(fTipus == teEMail ? teCarta : teEMail);
}

void TZ72Correspondencia::Boto2LinDClick() { CanviaEnvioEnSerie(!fEnvioEnSerie); }

void TZ72Correspondencia::EnviaCorrespondencia(bool parPreview)
{
    tZ72DadesDeThread* ctx = Context();
    if (!ctx)
        return;
    tZ72ParametresEnviament p;
    p.Previsualitzar = parPreview;
    p.MembreteActivat = MembreteActivat;
    p.Tipus = fTipus;
    p.Missatge = EMissatge->DonaRTF();
    for (const tZ72Adjunt& a : EAdjuntar->Llista().Adjunts())
        p.Adjunts << a;
    if (!fEnvioEnSerie) {
        p.Camps = DonaCampsDestinatari(TaulaDestinatari());
        bool ok = false;
        const qlonglong numero = ENumero->text().trimmed().toLongLong(&ok);
        if (ok && p.Camps.Valid()) {
            p.AmbConsulta = true;
            p.Consulta = {&ctx->ConnexioEmpresa(),
                          QStringLiteral("SELECT * FROM ") + TaulaDestinatari() + QStringLiteral(" WHERE ") + p.Camps.Clau +
                              QStringLiteral("=:P1"),
                          {{QStringLiteral("P1"), numero}}};
        }
        p.TipusDestinatari = -1;
    } else {
        const tZ72OrigenSerie origen = DonaOrigenSerie(qMax(0, EDestinataris->currentIndex()));
        p.Camps = DonaCampsDestinatari(origen.TaulaCamps);
        const QString campEMail = ECampoEMail->isVisible() || ECampoEMail->count() > 0 ? ECampoEMail->currentData().toString()
                                                                                       : p.Camps.EMail;
        QString error;
        const QString seleccio =
            DonaSeleccioSerie(ctx->ConnexioEmpresa().engine() == dal::Engine::SQLite, fTipus,
                              SeleccioSenseEMail->isChecked() ? sdSenseEMail : sdTots, campEMail, p.Camps.Domicili, &error);
        const QString sql = seleccio.isEmpty() ? QString() : DonaSQLSerie(origen.Origen, seleccio, ECondicions->text(), &error);
        if (sql.isEmpty()) {
            Missatge(94002, T(94002, "Condición no válida: %s").replace(QLatin1String("%s"), error));
            ECondicions->setFocus();
            return;
        }
        p.Camps.EMail = campEMail;
        p.AmbConsulta = true;
        p.Consulta = {&ctx->ConnexioEmpresa(), sql, {}};
        p.TipusDestinatari = qMax(0, EDestinataris->currentIndex());
        p.DiaHora = DonaDiaHoraSerie(QDateTime::currentDateTime(), EMintusTramesaSerie->text().trimmed().toInt());
    }
    // The subject, with the marker of program-generated mail.
    const QString programa = ExisteixGLOB() ? GLOB().Programa() : QString();
    const QString empresa = (ctx->NumEmpresa() + u' ' + ctx->NomEmpresa()).trimmed();
    const QString exercici = QStringLiteral(" (") + ctx->Exercici() + u')';
    switch (TipusEnviamentAdjunts) {
    case teaNormal: p.Assumpte = EAsunto->text().trimmed(); break;
    case teaCopiaSeguretat: p.Assumpte = DonaMarcaAssumpteCorreu(1) + programa + u' ' + empresa + exercici; break;
    case teaCopiaSeguretat_Imatges: p.Assumpte = DonaMarcaAssumpteCorreu(2) + programa; break;
    case teaCopiaSeguretat_Textos: p.Assumpte = DonaMarcaAssumpteCorreu(3); break;
    case teaCopiaSeguretat_Informes: p.Assumpte = DonaMarcaAssumpteCorreu(4) + programa; break;
    case teaCopiaSeguretat_Terminals: p.Assumpte = DonaMarcaAssumpteCorreu(5) + programa; break;
    case teaComunicacions: p.Assumpte = DonaMarcaAssumpteCorreu(6) + programa + u' ' + empresa + exercici; break;
    case teaComptabilitzacio: p.Assumpte = DonaMarcaAssumpteCorreu(7) + programa + u' ' + empresa + exercici; break;
    }
    p.Nom = EEmpresa->text();
    p.Persona = EPersona->text();
    p.EMail = EEmail->text();
    p.Domicili = EDomicili->text();
    p.Localitat = ELocalitat->text();
    p.Pais = EPais->text();

    tZ72CallbacksEnviament cb;
    cb.Preguntes = [this](QByteArray& rtf, QList<PreguntesList>& globals) {
        tZ72EditorRTF editor;
        editor.CarregaRTF(rtf);
        // Each document's own answers are recorded in a list of its own.
        QList<PreguntesList> locals;
        int index = 0;
        if (!DemanaPreguntesRTF(&editor, &locals, index, 0, globals))
            return false;
        rtf = editor.DonaRTF();
        return true;
    };
    cb.Progres = [](int, qint64) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    cb.ImprimeixCarta = [this](const tZ72FilaSpooler& f, int parIdioma) {
        if (OnImprimeixCarta) {
            QByteArray rtf;
            DecodificaZIPEnvio(f.S_MENSAJE, nullptr, rtf);
            OnImprimeixCarta(rtf, f.S_ASUNTO);
            return;
        }
        // Printed at once on the window's printer, through the sending's report.
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("{NumeroIdioma}"), QString::number(qMax(1, parIdioma)));
        o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), f.S_ASUNTO);
        MostraEnviamentFila(f, o, tZ72DestiLlistaImpressora, &InfoImpre->Impressora());
    };
    cb.Previsualitza = [this](const tZ72FilaSpooler& f, int parIdioma, qint64 total) {
        if (OnPrevisualitza)
            return OnPrevisualitza(f, total);
        // The first message on the screen, as the sending's report shows it; its print button sends.
        tZ72Opcions o;
        o.fPosaValorOpcio(QStringLiteral("{NumeroIdioma}"), QString::number(qMax(1, parIdioma)));
        o.fPosaValorOpcio(QStringLiteral("{PreviewTipoDocumento}"),
                          QString::number(fTipus == teEMail ? 0 : fTipus == teFax ? 1 : 2));
        o.fPosaValorOpcio(QStringLiteral("DescripcionDocumento"), T(988, "Correspondencia a") + u' ' + QString::number(total));
        MostraEnviamentFila(f, o, tZ72DestiLlistaPantalla, &InfoImpre->Impressora());
        return o.fBuscaValorOpcio(QStringLiteral("{PreviewEnviarCorrespondencia}")).toString() == QLatin1String("S");
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DarrerResultat = CreaEnviamentSpooler(*ctx, p, cb);
    QApplication::restoreOverrideCursor();
    const tZ72ResultatEnviament& r = DarrerResultat;
    switch (r.Codi) {
    case kEnviamentSenseCompte:
        Missatge(974, T(974, "No hay destinatarios que cumplan las condiciones."));
        ECondicions->setFocus();
        return;
    case kEnviamentRes: Missatge(979, T(979, "No se ha enviado nada.")); return;
    case kEnviamentError: Missatge(0, r.Error); return;
    case kEnviamentEnviaDesDePreview:
        if (fTipus == teEMail) {
            fFinArmat = true;
            BotoFINClick();
        }
        return;
    default: break;
    }
    if (r.Codi == kEnviamentFet && !parPreview) {
        RegistraEnviamentPrograma();
        if (auto enCua = std::exchange(OnEnviamentEnCua, nullptr))
            enCua();
    }
    if (r.CancelatPerUsuari)
        Missatge(94001, T(94001, "Se han puesto en cola %d envíos antes de cancelar.")
                            .replace(QLatin1String("%d"), QString::number(r.IDs.size())));
    if (!parPreview && fTipus == teEMail) {
        BuidaEnviament();
        PageControl->setCurrentWidget(TabEstat);
    }
}

void TZ72Correspondencia::Envia(const QString& parTaulaDestinatari, int parNumCodiDestinatari, const QString& parEMailDestinatari,
                               const QString& parAsunto, const QByteArray& parMissatge, const tZ72ArrayOfAdjunts& parAdjunts,
                               tZ72TipusEnviamentAdjunts parTipusEnviamentAdjunts)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("pestaña"), QStringLiteral("envios"));
    ObreFinestraMDIAmbOpcions(FinestraCorrespondencia, OperacioCorrespondencia, opcions);
    TZ72Correspondencia* f = FinestraCorrespondencia;
    if (!f)
        return;
    f->PageControl->setCurrentWidget(f->TabEnvios);
    f->CanviaEnvioEnSerie(false);
    f->BuidaEnviament();
    f->TipusEnviamentAdjunts = parTipusEnviamentAdjunts;
    f->EAsunto->setEnabled(parTipusEnviamentAdjunts == teaNormal);
    f->EAdjuntar->setEnabled(parTipusEnviamentAdjunts == teaNormal);
    if (!parTaulaDestinatari.isEmpty()) {
        f->ConfiguraNumeroDestinatari(parTaulaDestinatari);
        if (parNumCodiDestinatari >= 0)
            f->CarregaDestinatari(QString::number(parNumCodiDestinatari));
    } else if (!parEMailDestinatari.isEmpty()) {
        f->SetCorrespondenciaTipusEnviament(teEMail);
        f->EEmail->setText(parEMailDestinatari);
    }
    if (!parAsunto.isEmpty())
        f->EAsunto->setText(parAsunto);
    for (const tZ72Adjunt& a : parAdjunts) {
        f->EAdjuntar->Add(a.Nom, a.FitxersAdjunts);
        const int i = f->EAdjuntar->Count() - 1;
        tZ72Adjunt copia = f->EAdjuntar->Llista().GetAdjunt(i);
        copia.UsuariPotEsborrar = a.UsuariPotEsborrar;
        f->EAdjuntar->Llista().SetAdjunt(i, copia);
    }
    if (!parMissatge.trimmed().isEmpty())
        f->EMissatge->CarregaRTF(parMissatge);
    if (parNumCodiDestinatari == -1 && f->EEmail->isEnabled() && f->EEmail->text().isEmpty())
        f->EEmail->setFocus();
    else if (f->EAsunto->text().isEmpty() && f->EAsunto->isEnabled())
        f->EAsunto->setFocus();
    else if (parMissatge.trimmed().isEmpty())
        f->EMissatge->setFocus();
    else
        f->BotoINT->setFocus();
    f->Colloca();
}

bool TZ72Correspondencia::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_PotTancarTaules)) {
        static_cast<tZ72MissatgeEvent*>(e)->Resultat = -1;
        return true;
    }
    return TZ72FinestraF::event(e);
}

bool TZ72Correspondencia::eventFilter(QObject* o, QEvent* e)
{
    // Entering the state grid moves on to the send button when it can be used (posted, so the
    // grid ends its own focus handling first); the cursor keys still walk the grid from there,
    // and a search typed in the grid keeps the focus where it is.
    if (e->type() == QEvent::FocusIn && fEstat && PageControl->currentWidget() == TabEstat) {
        tZ72DBGrid* g = fEstat->ReixaEstado;
        if ((o == g || o == static_cast<QObject*>(g->Vista())) && !TZ72BuscaDinsDBGrid::EstaBuscantEdGlo(g)) {
            QTimer::singleShot(0, this, [this, g] {
                if (PageControl->currentWidget() == TabEstat && BotoINT->isEnabled() && BotoINT->isVisible() &&
                    (g->hasFocus() || g->Vista()->hasFocus()) && !TZ72BuscaDinsDBGrid::EstaBuscantEdGlo(g))
                    BotoINT->setFocus();
            });
        }
    }
    // Keys reach this filter from the whole program: only those sent to this window's controls count.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && FinestraDe(o) == this) {
        auto* k = static_cast<QKeyEvent*>(e);
        // F3 searches by the page and the control that last had the focus, even when the bar's
        // button is not offered there.
        if (k->key() == Qt::Key_F3) {
            BotoF3Click();
            return true;
        }
        if (o == ENumGrup && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            if (fEnvioEnSerie)
                CarregaGrup();
            else
                ENomGrup->setFocus();
            return true;
        }
        const bool missatge = o == EMissatge || EMissatge->isAncestorOf(static_cast<QWidget*>(o));
        if (PageControl->currentWidget() == TabEnvios && TeclaCampEnvios(o, k, missatge))
            return true;
        // PageDown goes to the next page from anywhere; PageUp back with Ctrl, and without it only
        // on the sending page outside the message (the grids and the message page through theirs).
        if (k->key() == Qt::Key_PageDown ||
            (k->key() == Qt::Key_PageUp && ((k->modifiers() & Qt::ControlModifier) ||
                                            (PageControl->currentWidget() == TabEnvios && !missatge)))) {
            CanviaPagina(k->key() == Qt::Key_PageDown ? 1 : -1);
            return true;
        }
    }
    return TZ72FinestraF::eventFilter(o, e);
}

bool TZ72Correspondencia::TeclaCampEnvios(QObject* o, QKeyEvent* k, bool parMissatge)
{
    const bool enrere = k->key() == Qt::Key_Backspace && k->modifiers() == Qt::NoModifier;
    const bool intro = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == BotoINT && enrere) {
        EMissatge->moveCursor(QTextCursor::Start);
        EMissatge->setFocus();
        return true;
    }
    if (o == EAdjuntar && intro) {
        EMissatge->setFocus();
        return true;
    }
    if (o == EAdjuntar && enrere) {
        if (EAsunto->isEnabled())
            EAsunto->setFocus();
        else if (ECondicions->isVisible() && ECondicions->isEnabled())
            ECondicions->setFocus();
        return true;
    }
    if (parMissatge && enrere) {
        const QTextCursor c = EMissatge->textCursor();
        const int fi = EMissatge->document()->characterCount() - 1;
        const bool totSeleccionat = c.hasSelection() && c.selectionStart() == 0 && c.selectionEnd() >= fi;
        if ((!c.hasSelection() && c.position() == 0) || totSeleccionat) {
            EAdjuntar->setFocus();
            return true;
        }
    }
    return false;
}

void TZ72Correspondencia::CanviaPagina(int parSentit)
{
    const int n = PageControl->count();
    for (int i = 1; i < n; ++i) {
        const int pagina = ((PageControl->currentIndex() + parSentit * i) % n + n) % n;
        if (PageControl->isTabEnabled(pagina) && PageControl->isTabVisible(pagina)) {
            PageControl->setCurrentIndex(pagina);
            return;
        }
    }
}

void TZ72Correspondencia::resizeEvent(QResizeEvent* e)
{
    TZ72FinestraF::resizeEvent(e);
    Colloca();
}

void TZ72Correspondencia::Colloca()
{
    if (!PageControl || !LTitolEnviament)
        return;
    const bool serie = fEnvioEnSerie;
    const bool email = fTipus == teEMail;
    const int barra = 44;
    PageControl->setGeometry(4, 4, width() - 8, height() - barra - 8);
    PanelEnvios->setGeometry(0, 0, TabEnvios->width(), TabEnvios->height());
    RefrescaBotons();
    LTitolEnviament->setText(serie ? (email ? T(970, "Envío de E-mails en serie") : T(968, "Envío de Cartas en serie"))
                                   : (email ? T(949, "Envío de E-mail") : T(951, "Envío de Carta")));
    LTitolEnviament->adjustSize();
    LTitolEnviament->move(PanelEnvios->width() - LTitolEnviament->width() - 13, 4);

    // The rows of the sending page: labels at 13, fields at 143, 25 pixels apart; hidden rows take no room.
    int fila = 22;
    const auto posa = [&](QLabel* l, QWidget* e, bool parVisible, int parAlcada = 25) {
        l->setVisible(parVisible);
        e->setVisible(parVisible);
        if (!parVisible)
            return;
        l->adjustSize();
        l->move(13, fila);
        e->move(143, fila - 2);
        fila += parAlcada;
    };
    const bool idiomes = Context() && Context()->ValorINI(QStringLiteral("I_IDIOMAS")).toString().trimmed() == QLatin1String("S");
    posa(LEmpresa, ENumero, !serie);
    EEmpresa->setVisible(!serie);
    EEmpresa->move(ENumero->x() + ENumero->width() + 4, ENumero->y());
    DescripIdioma->setVisible(!serie && idiomes && !DescripIdioma->text().isEmpty());
    DescripIdioma->move(EEmpresa->x() + EEmpresa->width() + 4, ENumero->y() + 2);
    posa(LPersona, EPersona, !serie);
    posa(LEmail, EEmail, !serie && email);
    posa(LDomicili, EDomicili, !serie && !email);
    posa(LLocalitat, ELocalitat, !serie && !email);
    posa(LPais, EPais, !serie && !email);
    posa(LNumGrup, ENumGrup, serie);
    posa(LNomGrup, ENomGrup, serie);
    const int filaDestinataris = fila;
    posa(LDestinataris, EDestinataris, serie);
    LCampoEMail->setVisible(serie && email);
    ECampoEMail->setVisible(serie && email);
    if (serie && email) {
        LCampoEMail->adjustSize();
        LCampoEMail->move(EDestinataris->x() + EDestinataris->width() + 16, filaDestinataris);
        ECampoEMail->move(LCampoEMail->x() + LCampoEMail->width() + 8, filaDestinataris - 2);
    }
    const int filaCondicions = fila;
    posa(LCondicions, ECondicions, serie);
    for (QWidget* w : {static_cast<QWidget*>(LMintusTramesaSerie), static_cast<QWidget*>(EMintusTramesaSerie),
                       static_cast<QWidget*>(LMintusTramesaSerie2)})
        w->setVisible(serie && email);
    if (serie && email) {
        LMintusTramesaSerie->adjustSize();
        LMintusTramesaSerie2->adjustSize();
        LMintusTramesaSerie->move(ECondicions->x() + ECondicions->width() + 16, filaCondicions);
        EMintusTramesaSerie->move(LMintusTramesaSerie->x() + LMintusTramesaSerie->width() + 4, filaCondicions - 2);
        LMintusTramesaSerie2->move(EMintusTramesaSerie->x() + EMintusTramesaSerie->width() + 4, filaCondicions);
    }
    posa(LAsunto, EAsunto, true);
    LAdjuntar->adjustSize();
    LAdjuntar->move(13, fila);
    EAdjuntar->move(143, fila - 2);
    EAdjuntar->resize(qMax(200, PanelEnvios->width() - 143 - 50), EAdjuntar->height());
    BotoAdjunt->setGeometry(EAdjuntar->x() + EAdjuntar->width() + 4, fila - 3, 24, 24);
    fila += 25 + qMax(0, EAdjuntar->height() - 21);
    LMissatge->adjustSize();
    LMissatge->move(13, fila);
    const bool seleccio = serie && !email;
    SeleccionDestinatarios->setVisible(seleccio);
    const int altMissatge = PanelEnvios->height() - fila - (seleccio ? 39 : 14);
    EMissatgePanelContenidor->setGeometry(143, fila - 2, qMax(200, PanelEnvios->width() - 143 - 13), qMax(80, altMissatge));
    if (seleccio) {
        SeleccionDestinatarios->adjustSize();
        SeleccionDestinatarios->move(143, EMissatgePanelContenidor->y() + EMissatgePanelContenidor->height() + 5);
    }
}

bool EnviaCopiaSeguretatPerCorreu(const QString& parAssumpte, const QString& parFitxer, int parTipus)
{
    if (parTipus < teaCopiaSeguretat || parTipus > teaCopiaSeguretat_Terminals || !QFileInfo::exists(parFitxer))
        return false;
    const QString nom = QFileInfo(parFitxer).fileName();
    const tZ72ArrayOfAdjunts adjunts{{nom, false, {{parFitxer, false, nom}}, false}};
    TZ72Correspondencia::Envia(QString(), -1, QString(), parAssumpte, {}, adjunts,
                               static_cast<tZ72TipusEnviamentAdjunts>(parTipus));
    return TZ72Correspondencia::Finestra() != nullptr;
}

// A report list's mail: the recipient's table by dictionary number, the attachments as given.
void EnviaCorrespondenciaLlista(int parNumTaula, int parNumDestinatari, const QString& parAssumpte,
                                const tZ72ArrayOfAdjunts& parAdjunts)
{
    QString taula;
    tZ72DadesDeThread* ctx = Context();
    if (ctx && parNumTaula >= 0 && size_t(parNumTaula) < ctx->Taules.size())
        taula = ctx->Taules.at(size_t(parNumTaula)).Nom;
    TZ72Correspondencia::Envia(DonaCampsDestinatari(taula).Valid() ? taula : QString(), parNumDestinatari, QString(),
                               parAssumpte, {}, parAdjunts, teaNormal);
}

void EnviaCorrespondenciaLlistaValors(int parNumTaula, int parNumDestinatari, const QString& parAssumpte,
                                      const QList<QPair<QString, bool>>& parAdjunts,
                                      const QList<QList<std::tuple<QString, bool, QString>>>& parFitxers)
{
    tZ72ArrayOfAdjunts adjunts;
    for (int i = 0; i < parAdjunts.size(); ++i) {
        tZ72Adjunt a;
        a.Nom = parAdjunts.at(i).first;
        a.UsuariPotEsborrar = parAdjunts.at(i).second;
        for (const auto& [disc, temporal, nom] : parFitxers.value(i))
            a.FitxersAdjunts.append({disc, temporal, nom});
        adjunts << a;
    }
    EnviaCorrespondenciaLlista(parNumTaula, parNumDestinatari, parAssumpte, adjunts);
}

void InstallaCorrespondenciaLlistes();

void MostraCorrespondencia() { ObreFinestraMDI(FinestraCorrespondencia, OperacioCorrespondencia); }

void InstallaCorrespondencia()
{
    InstallaOrdreCorrespondencia();
    // Report lists sent by mail open the window with their PDF.
    InstallaCorrespondenciaLlistes();
}

void InstallaOrdreCorrespondencia()
{
    OnMostraCorrespondencia() = [] { MostraCorrespondencia(); };
    OnEnviaCorrespondencia() = [](const QString& parTaula, int parCodi) {
        TZ72Correspondencia::Envia(parTaula, parCodi, QString(), QString(), {}, {}, teaNormal);
    };
    OnCorrespondenciaAmbDades() = [] { return TZ72Correspondencia::AmbDades(); };
}
