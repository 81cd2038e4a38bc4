#include "Z72.Operacions.ServeisiEines.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.InformacionPrograma.h"
#include "Z72.Operacions.ServeisiEines.TeamViewer.h"
#include "Z72.Operacions.UltimesMillores.h"
#include "Z72.Operacions.UsuarisTextos.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTextEdit>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

TZ72ServeisiEinesF* ServeisiEinesF = nullptr;

namespace {

constexpr TColor kColorTitol = 0xEA7500;

constexpr int kTextServeisClient = 1231;
constexpr int kTextEines = 1255;
constexpr int kTextBuscarCada = 1252;
constexpr int kTextDies = 1253;
constexpr int kTextUltimaBusqueda = 1254;
constexpr int kTextSuggerimentsTancats = 1268;
constexpr int kTextAvis48H = 1269;
constexpr int kTextAssumpteSuggeriments = 1270;
constexpr int kTextAssumpteAssistencia = 1271;
constexpr int kTextTancar = 5033;
constexpr int kTextNoDisponible = 40740;
constexpr int kDescripcioUltimesMillores = 1372;
constexpr int kOperacioActualitzar = 1250;
constexpr int kOperacioAssistenciaPersonalitzada = 1232;
constexpr int kOperacioDesinstalar = 1266;
// Suggestions on a version are taken during this many days after it was built.
constexpr int kDiesSuggeriments = 124;

// Spanish texts kept while the language has no entry for an id.
QString TextReserva(int parId)
{
    switch (parId) {
    case 1230: return QStringLiteral("Servicios y Herramientas");
    case 1231: return QStringLiteral("Servicios al cliente");
    case 1232: return QStringLiteral("Asistencia personalizada");
    case 1233: return QStringLiteral("Un técnico se conecta a su ordenador, con su permiso, para ayudarle en directo.");
    case 1234: return QStringLiteral("Asistencia por correo electrónico");
    case 1235: return QStringLiteral("Envíe su consulta al servicio de asistencia técnica.");
    case 1236: return QStringLiteral("Asistencia en 48 horas");
    case 1237: return QStringLiteral("Consultas urgentes, con respuesta en un plazo máximo de 48 horas laborables.");
    case 1238: return QStringLiteral("Sugerencias");
    case 1239: return QStringLiteral("Cuéntenos qué mejoraría del programa.");
    case 1240: return QStringLiteral("Seminarios en línea");
    case 1241: return QStringLiteral("Calendario de seminarios por Internet sobre el uso del programa.");
    case 1242: return QStringLiteral("Vídeos de los seminarios");
    case 1243: return QStringLiteral("Grabaciones de los seminarios ya celebrados.");
    case 1244: return QStringLiteral("Tutoriales y asistentes");
    case 1245: return QStringLiteral("Guías paso a paso de las tareas más habituales.");
    case 1246: return QStringLiteral("Preguntas frecuentes");
    case 1247: return QStringLiteral("Respuestas a las dudas más comunes sobre el programa.");
    case 1248: return QStringLiteral("Vídeos de primeros pasos");
    case 1249: return QStringLiteral("Vídeos cortos para empezar a trabajar con el programa.");
    case 1250: return QStringLiteral("Actualizar el programa");
    case 1251: return QStringLiteral("Descarga e instala la última revisión del programa.");
    case 1252: return QStringLiteral("Buscar actualizaciones cada");
    case 1253: return QStringLiteral("Días");
    case 1254: return QStringLiteral("Fecha última búsqueda");
    case 1255: return QStringLiteral("Herramientas");
    case 1256: return QStringLiteral("Página web del fabricante");
    case 1257: return QStringLiteral("Información sobre el fabricante y sus productos.");
    case 1258: return QStringLiteral("Noticias");
    case 1259: return QStringLiteral("Novedades del fabricante y de sus programas.");
    case 1260: return QStringLiteral("Redes sociales");
    case 1261: return QStringLiteral("Síganos en las redes sociales.");
    case 1262: return QStringLiteral("Área de clientes");
    case 1263: return QStringLiteral("Su zona privada en la web: licencias, facturas y descargas.");
    case 1264: return QStringLiteral("Información del programa");
    case 1265: return QStringLiteral("Versión del programa y del servidor de datos, y datos de contacto.");
    case 1266: return QStringLiteral("Desinstalar el programa");
    case 1267: return QStringLiteral("Elimina el programa de este ordenador.");
    case 1268:
        return QStringLiteral("El plazo para enviar sugerencias sobre esta versión ha terminado. Instale la última "
                              "versión del programa para enviar sus sugerencias.");
    case 1269:
        return QStringLiteral("La asistencia en 48 horas es para consultas urgentes. Para las demás consultas "
                              "utilice la asistencia por correo electrónico.");
    case 1270: return QStringLiteral("Sugerencias");
    case 1271: return QStringLiteral("Consulta de asistencia técnica");
    case 1370: return QStringLiteral("Últimas mejoras");
    case 1372: return QStringLiteral("Novedades de esta versión del programa.");
    case 5033: return QStringLiteral("Cerrar");
    case 40740: return QStringLiteral("Esta opción todavía no está disponible.");
    default: return QString();
    }
}

QString Text(int parId)
{
    return tZ72TextosFinestra::Text(parId, TextReserva(parId));
}

bool AccesTotal(int parOperacio)
{
    return NivellAccesOperacio(parOperacio) == AcTotal;
}

}  // namespace

QString DonaAdrecaPagina(tZ72PaginaFabricant parPagina, const tZ72AdrecesFabricant& parAdreces,
                         const QString& parPrograma, int parIdioma)
{
    const QString carpeta = parAdreces.Web + (parIdioma == 2 ? QStringLiteral("/cat/") : QStringLiteral("/esp/"));
    const QString producte = parPrograma.toLower();
    switch (parPagina) {
    case pfSeminaris: return carpeta + QStringLiteral("seminarios.html");
    case pfAudiovisualsSeminaris: return carpeta + QStringLiteral("videos-seminarios.html");
    case pfTutorials: return carpeta + QStringLiteral("tutoriales-") + producte + QStringLiteral(".html");
    case pfFAQs: return carpeta + QStringLiteral("faq-") + producte + QStringLiteral(".html");
    case pfAudiovisuals: return carpeta + QStringLiteral("videos-") + producte + QStringLiteral(".html");
    case pfInici: return carpeta;
    case pfNoticies: return carpeta + QStringLiteral("noticias.html");
    case pfXarxaSocial: return parAdreces.XarxaSocial;
    case pfIntraWeb: return carpeta + QStringLiteral("clientes/");
    }
    return QString();
}

bool AdmetSuggeriments(const QString& parDataCompilacio, const QDate& parAvui)
{
    QDate compilat = QDate::fromString(parDataCompilacio, QStringLiteral("dd/MM/yy"));
    if (!compilat.isValid())
        return false;
    // Two-digit years are of this century.
    if (compilat.year() < 2000)
        compilat = compilat.addYears(100);
    return parAvui <= compilat.addDays(kDiesSuggeriments);
}

std::function<void()> TZ72ServeisiEinesF::OnActualitzaPrograma;
std::function<bool(int&, QDate&)> TZ72ServeisiEinesF::OnLlegeixConfiguracioActualitzacio;
std::function<bool(int)> TZ72ServeisiEinesF::OnGravaConfiguracioActualitzacio;

int LimitaDiesActualitzacio(int parDies)
{
    return std::clamp(parDies, 1, 365);
}

TZ72ServeisiEinesF::TZ72ServeisiEinesF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72ServeisiEinesF"));
    resize(AmpladaEstandard, 640);
    const QString colorTitol = QColorDeTColor(kColorTitol).name();
    auto titol = [&](const char* nom, int x, int y) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nom));
        l->setGeometry(x, y, 400, 24);
        l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; font-size: 12pt; "
                                        "border-bottom: 1px solid %1; }")
                             .arg(colorTitol));
        return l;
    };

    const int esquerra = 16;
    const int dreta = 450;
    const int amplada = 400;
    int y = 12;
    LServeisClient = titol("LServeisClient", esquerra, y);
    y += 32;
    LAsistenciaPersonalizada = CreaElement("LAsistenciaPersonalizada", 1232, 1233, esquerra, y, amplada);
    LAssistencia = CreaElement("LAssistencia", 1234, 1235, esquerra, y, amplada);
    LAssistencia48H = CreaElement("LAssistencia48H", 1236, 1237, esquerra, y, amplada);
    LSuggeriments = CreaElement("LSuggeriments", 1238, 1239, esquerra, y, amplada);
    LSeminaris = CreaElement("LSeminaris", 1240, 1241, esquerra, y, amplada);
    LAudiovisualsSeminaris = CreaElement("LAudiovisualsSeminaris", 1242, 1243, esquerra, y, amplada);
    LTutorialsAssistents = CreaElement("LTutorialsAssistents", 1244, 1245, esquerra, y, amplada);
    LFAQs = CreaElement("LFAQs", 1246, 1247, esquerra, y, amplada);
    LAudiovisuals = CreaElement("LAudiovisuals", 1248, 1249, esquerra, y, amplada);

    y = 12;
    LEines = titol("LEines", dreta, y);
    y += 32;
    LActualitzar = CreaElement("LActualitzar", 1250, 1251, dreta, y, amplada);
    LBuscarActualitzacions = new QLabel(this);
    LBuscarActualitzacions->setObjectName(QStringLiteral("LBuscarActualitzacions"));
    LBuscarActualitzacions->setGeometry(dreta + 12, y - 4, 190, 22);
    EditDias = new QSpinBox(this);
    EditDias->setObjectName(QStringLiteral("EditDias"));
    EditDias->setGeometry(dreta + 206, y - 4, 56, 22);
    EditDias->setRange(0, 365);
    // Disabled, the editor shows nothing.
    EditDias->setSpecialValueText(QStringLiteral(" "));
    LDias = new QLabel(this);
    LDias->setObjectName(QStringLiteral("LDias"));
    LDias->setGeometry(dreta + 268, y - 4, 60, 22);
    y += 22;
    LUltimaBusqueda = new QLabel(this);
    LUltimaBusqueda->setObjectName(QStringLiteral("LUltimaBusqueda"));
    LUltimaBusqueda->setGeometry(dreta + 12, y - 4, 190, 22);
    DUltimaAct = new QLabel(this);
    DUltimaAct->setObjectName(QStringLiteral("DUltimaAct"));
    DUltimaAct->setGeometry(dreta + 206, y - 4, 100, 22);
    y += 26;
    LPaginaZelvo = CreaElement("LPaginaZelvo", 1256, 1257, dreta, y, amplada);
    LNoticies = CreaElement("LNoticies", 1258, 1259, dreta, y, amplada);
    LXarxaSocial = CreaElement("LXarxaSocial", 1260, 1261, dreta, y, amplada);
    LIntraWeb = CreaElement("LIntraWeb", 1262, 1263, dreta, y, amplada);
    LInfoPrograma = CreaElement("LInfoPrograma", 1264, 1265, dreta, y, amplada);
    LUltimesMillores = CreaElement("LUltimesMillores", OperacioUltimesMillores, kDescripcioUltimesMillores, dreta, y,
                                   amplada);
    LDesinstalar = CreaElement("LDesinstalar", 1266, 1267, dreta, y, amplada);

    PosaTag(BotoINT, kTextTancar);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
}

QLabel* TZ72ServeisiEinesF::CreaElement(const char* parNom, int parText, int parDescripcio, int x, int& y,
                                        int amplada)
{
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(parNom));
    l->setGeometry(x, y, amplada, 20);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(QStringLiteral("QLabel { color: #0000c0; font-weight: bold; text-decoration: underline; }"
                                    "QLabel:disabled { color: gray; }"));
    l->installEventFilter(this);
    auto* d = new QTextEdit(this);
    d->setObjectName(QLatin1String(parNom) + QStringLiteral("Descripcio"));
    d->setReadOnly(true);
    d->setFrameShape(QFrame::NoFrame);
    d->setFocusPolicy(Qt::NoFocus);
    d->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->viewport()->setAutoFillBackground(false);
    d->setGeometry(x + 12, y + 20, amplada - 12, 30);
    fDescripcions.insert(l, d);
    fTextos.insert(l, parText);
    fTextosDescripcio.insert(d, parDescripcio);
    y += 54;
    return l;
}

void TZ72ServeisiEinesF::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    resize(width(), 640);
    HabilitaEtiquetes();
    // The update-search settings live with the program update: without it the editor stays
    // empty and the last search unknown.
    EditDias->setValue(EditDias->minimum());
    DUltimaAct->clear();
    int dies = 0;
    QDate ultima;
    if (OnLlegeixConfiguracioActualitzacio && OnLlegeixConfiguracioActualitzacio(dies, ultima)) {
        EditDias->setValue(LimitaDiesActualitzacio(dies));
        DUltimaAct->setText(ultima.isValid() ? ultima.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    }
    RefrescaBotonsSegonsPosicio();
}

void TZ72ServeisiEinesF::HabilitaEtiquetes()
{
    const bool ambInstalador = ExisteixGLOB() && !GLOB().NomInstalador.isEmpty();
    const bool historic = ExisteixGLOB() && GLOB().EsProgramaHistoric;
    for (auto it = fDescripcions.cbegin(); it != fDescripcions.cend(); ++it)
        it.key()->setEnabled(true);
    LAsistenciaPersonalizada->setEnabled(AccesTotal(kOperacioAssistenciaPersonalitzada));
    LActualitzar->setEnabled(ambInstalador && AccesTotal(kOperacioActualitzar));
    LDesinstalar->setEnabled(ambInstalador && AccesTotal(kOperacioDesinstalar) && !historic);
    for (auto it = fDescripcions.cbegin(); it != fDescripcions.cend(); ++it)
        it.value()->setEnabled(it.key()->isEnabled());
    const bool ambConfiguracio = OnLlegeixConfiguracioActualitzacio && OnGravaConfiguracioActualitzacio;
    for (QWidget* w : {static_cast<QWidget*>(LBuscarActualitzacions), static_cast<QWidget*>(EditDias),
                       static_cast<QWidget*>(LDias), static_cast<QWidget*>(LUltimaBusqueda),
                       static_cast<QWidget*>(DUltimaAct)})
        w->setEnabled(ambConfiguracio);
}

void TZ72ServeisiEinesF::CarregaIdioma()
{
    tZ72FillaMDIF::CarregaIdioma();
    if (!LServeisClient)
        return;
    setWindowTitle(Text(OperacioServeisiEines));
    LServeisClient->setText(Text(kTextServeisClient));
    LEines->setText(Text(kTextEines));
    LBuscarActualitzacions->setText(Text(kTextBuscarCada));
    LDias->setText(Text(kTextDies));
    LUltimaBusqueda->setText(Text(kTextUltimaBusqueda));
    for (auto it = fDescripcions.cbegin(); it != fDescripcions.cend(); ++it) {
        it.key()->setText(Text(fTextos.value(it.key())));
        QTextEdit* d = it.value();
        d->setPlainText(Text(fTextosDescripcio.value(d)));
        FormataTexteMissatge(d, d->width());
    }
    BotoINT->setText(Text(kTextTancar));
}

void TZ72ServeisiEinesF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    for (tControlsAModificar c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF1, tBotoF2, tBotoF3, tBotoF4,
                                  tBotoINS, tBotoConfig, tBotoANT, tBotoSIG, tBotoSUP, tBotoINI, tBotoFIN})
        m[c].pVisible = false;
}

bool TZ72ServeisiEinesF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        auto* l = qobject_cast<QLabel*>(watched);
        auto* me = static_cast<QMouseEvent*>(e);
        if (l && fDescripcions.contains(l) && me->button() == Qt::LeftButton && l->rect().contains(me->position().toPoint())) {
            ExecutaEtiqueta(l);
            return true;
        }
    }
    return tZ72FillaMDIF::eventFilter(watched, e);
}

void TZ72ServeisiEinesF::ExecutaEtiqueta(QLabel* parEtiqueta)
{
    if (!parEtiqueta || !parEtiqueta->isEnabled())
        return;
    const tZ72AdrecesFabricant adreces = LlegeixAdrecesFabricant();
    const QString titol = Text(OperacioServeisiEines);
    if (parEtiqueta == LAsistenciaPersonalizada) {
        ExecutaAssistenciaRemota();
    } else if (parEtiqueta == LAssistencia) {
        EnviaCorreu(adreces.CorreuAssistencia, Text(kTextAssumpteAssistencia));
    } else if (parEtiqueta == LAssistencia48H) {
        MostraMissatge(Text(kTextAvis48H), mtWarning, mbOK, OperacioServeisiEines, titol, bdAceptar);
        EnviaCorreu(adreces.CorreuAssistencia48H, Text(kTextAssumpteAssistencia));
    } else if (parEtiqueta == LSuggeriments) {
        const QString compilat = ExisteixGLOB() ? GLOB().DataCompilacioPrograma : QString();
        if (AdmetSuggeriments(compilat, QDate::currentDate()))
            EnviaCorreu(adreces.CorreuSuggeriments, Text(kTextAssumpteSuggeriments));
        else
            MostraMissatge(Text(kTextSuggerimentsTancats), mtWarning, mbOK, OperacioServeisiEines, titol, bdAceptar);
    } else if (parEtiqueta == LSeminaris) {
        ObrePagina(pfSeminaris);
    } else if (parEtiqueta == LAudiovisualsSeminaris) {
        ObrePagina(pfAudiovisualsSeminaris);
    } else if (parEtiqueta == LTutorialsAssistents) {
        ObrePagina(pfTutorials);
    } else if (parEtiqueta == LFAQs) {
        ObrePagina(pfFAQs);
    } else if (parEtiqueta == LAudiovisuals) {
        ObrePagina(pfAudiovisuals);
    } else if (parEtiqueta == LPaginaZelvo) {
        ObrePagina(pfInici);
    } else if (parEtiqueta == LNoticies) {
        ObrePagina(pfNoticies);
    } else if (parEtiqueta == LXarxaSocial) {
        ObrePagina(pfXarxaSocial);
    } else if (parEtiqueta == LIntraWeb) {
        ObrePagina(pfIntraWeb);
    } else if (parEtiqueta == LInfoPrograma) {
        MostraInformacionPrograma();
    } else if (parEtiqueta == LUltimesMillores) {
        MostraUltimesMillores();
    } else if (parEtiqueta == LActualitzar && OnActualitzaPrograma) {
        OnActualitzaPrograma();
    } else if (parEtiqueta == LActualitzar || parEtiqueta == LDesinstalar) {
        // The uninstaller is not part of this version.
        NoDisponible();
    }
}

void TZ72ServeisiEinesF::EnviaCorreu(const QString& parAdreca, const QString& parAssumpte)
{
    if (parAdreca.trimmed().isEmpty()) {
        SenseAdreca();
        return;
    }
    QUrl correu;
    correu.setScheme(QStringLiteral("mailto"));
    correu.setPath(parAdreca);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("subject"), parAssumpte);
    correu.setQuery(consulta);
    QDesktopServices::openUrl(correu);
}

void TZ72ServeisiEinesF::ObrePagina(tZ72PaginaFabricant parPagina)
{
    const QString programa = ExisteixGLOB() ? GLOB().Programa() : QStringLiteral("QUORVA");
    const tZ72AdrecesFabricant adreces = LlegeixAdrecesFabricant();
    if ((parPagina == pfXarxaSocial ? adreces.XarxaSocial : adreces.Web).trimmed().isEmpty()) {
        SenseAdreca();
        return;
    }
    const QUrl adreca(DonaAdrecaPagina(parPagina, adreces, programa, Idioma().NumIdioma));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QDesktopServices::openUrl(adreca);
    QApplication::restoreOverrideCursor();
}

void TZ72ServeisiEinesF::SenseAdreca()
{
    MostraMissatge(QStringLiteral("Esta dirección no está configurada en SERVICIOS.INI."), mtInformation, mbOK,
                   OperacioServeisiEines, Text(OperacioServeisiEines), bdAceptar);
}

void TZ72ServeisiEinesF::NoDisponible()
{
    MostraMissatge(Text(kTextNoDisponible), mtInformation, mbOK, OperacioServeisiEines, Text(OperacioServeisiEines),
                   bdAceptar);
}

void TZ72ServeisiEinesF::BotoINTClick()
{
    BotoINT->setEnabled(false);
    // The interval entered is kept with the update-check settings, when the update is there.
    if (OnGravaConfiguracioActualitzacio && EditDias->value() > 0)
        OnGravaConfiguracioActualitzacio(LimitaDiesActualitzacio(EditDias->value()));
    close();
    if (isVisible())
        BotoINT->setEnabled(true);
}

void TZ72ServeisiEinesF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Space && Shift == Qt::NoModifier) {
        Key = 0;
        BotoESC->click();
        return;
    }
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
}

void MostraServeisiEines()
{
    ObreFinestraMDI(ServeisiEinesF, OperacioServeisiEines);
}
