#include "Z72.Controls.Complements.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QXmlStreamReader>

namespace {

// Value of one character of an add-on's file name in its operation code.
int valorCaracter(QChar c, bool centenes)
{
    c = c.toUpper();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return (c.unicode() - '0') * (centenes ? 100 : 1);
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Y'))
        return 10 + (c.unicode() - 'A');
    return 0;
}

bool dinsDe(const QString& cami, const QString& carpeta)
{
    return !carpeta.isEmpty() && cami.startsWith(carpeta + QLatin1Char('/'));
}

}

int CodiOperacioComplement(const QString& nomFitxer)
{
    const QString nom = QFileInfo(nomFitxer).fileName();
    const QChar p = nom.size() > 6 ? nom.at(6) : QChar();
    const QChar q = nom.size() > 7 ? nom.at(7) : QChar();
    return 100000 + 100 * valorCaracter(p, false) + valorCaracter(q, true);
}

QString ResolModulComplement(const QString& modulo)
{
    static const QString arrel = QStringLiteral("C:\\TOVRANE\\");
    QString local;
    if (!modulo.contains(QLatin1Char('\\')))
        local = QDir(InstallRoot()).filePath(modulo);
    else if (modulo.startsWith(arrel, Qt::CaseInsensitive))
        local = LocalPath(modulo);
    else
        return QString();  // outside the installation folder
    if (modulo.trimmed().isEmpty())
        return QString();
    const QFileInfo fitxer(local);
    const QString canonic = fitxer.canonicalFilePath();
    const QString carpeta = QFileInfo(InstallRoot()).canonicalFilePath();
    if (canonic.isEmpty() || !dinsDe(canonic, carpeta))
        return QString();
    const QFileInfo real(canonic);
    if (!real.isFile() || !real.isExecutable())
        return QString();
    return canonic;
}

bool LlegeixDescriptorComplement(const QString& fitxer, tZ72DescriptorComplement& descriptor)
{
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // QXmlStreamReader never fetches external entities; a descriptor has no use for a DTD at
    // all, so one is refused outright rather than half-read.
    QXmlStreamReader xml(&f);
    QString valors[4];
    bool vist[4] = {false, false, false, false};
    static const char* const noms[4] = {"descripcion_1", "descripcion_2", "modulo", "exclusivo"};
    int profunditat = 0;
    bool arrelCorrecta = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return false;
        if (token == QXmlStreamReader::StartElement) {
            ++profunditat;
            if (profunditat == 1) {
                arrelCorrecta = xml.name() == QLatin1String("complemento");
                if (!arrelCorrecta)
                    return false;
            } else if (profunditat == 2) {
                for (int i = 0; i < 4; ++i) {
                    if (xml.name() == QLatin1String(noms[i]) && !vist[i]) {
                        vist[i] = true;
                        valors[i] = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                        --profunditat;
                        break;
                    }
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --profunditat;
        }
    }
    if (xml.hasError() || !arrelCorrecta)
        return false;

    tZ72DescriptorComplement d;
    d.Descripcion_1 = valors[0].trimmed();
    d.Descripcion_2 = valors[1].trimmed();
    if (d.Descripcion_2.isEmpty())
        d.Descripcion_2 = d.Descripcion_1;
    if (d.Descripcion_1.isEmpty())
        d.Descripcion_1 = d.Descripcion_2;
    d.Exclusivo = EsSi(valors[3].trimmed());
    const QString modul = valors[2].trimmed();
    if (d.Descripcion_1.isEmpty() || modul.isEmpty())
        return false;
    d.Modulo = ResolModulComplement(modul);
    if (d.Modulo.isEmpty())
        return false;
    descriptor = d;
    return true;
}

QStringList ParametresComplement(const QStringList& argumentsPrograma, const QString& usuari, quintptr handle,
                                 const EntornPantalla& entorn)
{
    QStringList p;
    for (const QString& arg : argumentsPrograma) {
        if (arg.left(9).toUpper() == QLatin1String("/SERVIDOR"))
            p << QStringLiteral("/SERVIDOR=") + arg.mid(10, 1000).trimmed();
    }
    p << usuari;
    p << QStringLiteral("/handle_parent=%1").arg(handle);
    const bool pantalla2 = entorn.monitor.geometria.left() >= entorn.pantalla.geometria.width();
    if (pantalla2)
        p << QStringLiteral("/PANTALLA2");
    if (entorn.principal) {
        const EstatFinestraPrincipal& f = *entorn.principal;
        int x = f.marc.left();
        int y = f.marc.top();
        if (pantalla2 && f.maximitzada) {
            x = entorn.monitor.geometria.left();
            y = entorn.monitor.geometria.top();
        }
        if (f.maximitzada && entorn.monitor.areaTreball.height() == entorn.monitor.geometria.height())
            y += entorn.metriques.marcY;
        const int h = f.client.height() + entorn.metriques.alcadaMenu + entorn.metriques.alcadaTitolPetit;
        p << QStringLiteral("/LEFT:%1").arg(x) << QStringLiteral("/TOP:%1").arg(y)
          << QStringLiteral("/CLIENTWIDTH:%1").arg(DonaAmpladaClientPrincipal())
          << QStringLiteral("/CLIENTHEIGHT:%1").arg(h);
        if (entorn.ajudaAcoblada)
            p << QStringLiteral("/HELPDOCKED");
        if (!f.maximitzada)
            p << QStringLiteral("/RESTAURADA");
    }
    return p;
}

bool ExecutaProgramaIEspera(const QString& executable, const QStringList& parametres,
                            const QStringList& variablesEntorn)
{
    QProcess proces;
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    for (const QString& v : variablesEntorn) {
        const qsizetype igual = v.indexOf(QLatin1Char('='));
        if (igual > 0)
            entorn.insert(v.left(igual), v.mid(igual + 1));
    }
    proces.setProcessEnvironment(entorn);
    proces.setProgram(executable);
    proces.setArguments(parametres);
    proces.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop espera;
    QObject::connect(&proces, &QProcess::finished, &espera, &QEventLoop::quit);
    QObject::connect(&proces, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
    if (QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &espera, &QEventLoop::quit);
    proces.start();
    if (!proces.waitForStarted())
        return false;
    // Events keep being handled (repaints, quitting) while the add-on runs.
    if (proces.state() != QProcess::NotRunning)
        espera.exec();
    if (proces.state() != QProcess::NotRunning) {
        proces.terminate();
        proces.waitForFinished(3000);
    }
    return true;
}

bool LlancaComplement(const QString& modulo, const QStringList& parametres)
{
    const QString executable = ResolModulComplement(modulo);
    if (executable.isEmpty())
        return false;
    return ExecutaProgramaIEspera(executable, parametres);
}

tZ72MenuItemComplement::tZ72MenuItemComplement(QObject* parent) : QAction(parent)
{
    connect(this, &QAction::triggered, this, &tZ72MenuItemComplement::ExecutaComplement);
}

QList<tZ72MenuItemComplement*> tZ72MenuItemComplement::OmplirMenuComplements(
    QMenu* menu, QWidget* finestraPrincipal, const std::function<void(int)>& defineixAcces)
{
    QList<tZ72MenuItemComplement*> afegits;
    if (!menu)
        return afegits;
    const QDir carpeta(InstallRoot());
    const QString producte = ExisteixGLOB() ? GLOB().Programa2B() : QString();
    const QString patro = (producte.isEmpty() ? QStringLiteral("VQ") : producte) + QStringLiteral("CMP_*.xml");
    const QFileInfoList fitxers = carpeta.entryInfoList({patro}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& fitxer : fitxers) {
        tZ72DescriptorComplement d;
        if (!LlegeixDescriptorComplement(fitxer.filePath(), d))
            continue;
        auto* item = new tZ72MenuItemComplement(menu);
        item->Descripcion_1 = d.Descripcion_1;
        item->Descripcion_2 = d.Descripcion_2;
        item->Modulo = d.Modulo;
        item->Exclusivo = d.Exclusivo;
        item->fPrincipal = finestraPrincipal;
        const int codi = CodiOperacioComplement(fitxer.fileName());
        PosaTag(item, codi);
        if (defineixAcces)
            defineixAcces(codi);
        menu->addAction(item);
        item->AplicaIdioma(Idioma(), QString(), QString());
        menu->setEnabled(true);
        if (QAction* accioMenu = menu->menuAction())
            accioMenu->setEnabled(true);
        afegits << item;
    }
    return afegits;
}

void tZ72MenuItemComplement::AplicaIdioma(tZ72Idioma& idioma, const QString&, const QString&)
{
    setText(idioma.NumIdioma == 2 ? Descripcion_2 : Descripcion_1);
}

void tZ72MenuItemComplement::ExecutaComplement()
{
    if (!ExisteixGLOB())
        return;
    tZ72GLOB& glob = GLOB();
    glob.GravaDataUsuari();
    QString exercici, empresa;
    if (tZ72DadesDeThread* context = glob.ThreadPrincipal.get()) {
        exercici = context->Exercici();
        empresa = context->NumEmpresa();
    }
    bool reobrir = false;
    if (Exclusivo) {
        if (!glob.PotTancarEmpresa())
            return;
        glob.TancaEmpresa(true);
        reobrir = true;
    }
    QPointer<QWidget> control;
    if (QWidget* actiu = QApplication::activeWindow())
        control = actiu->focusWidget();
    if (control)
        control->setEnabled(false);

    QStringList arguments = glob.ParametresLiniaComandes;
    if (arguments.isEmpty())
        arguments = QCoreApplication::arguments().mid(1);
    const quintptr handle = fPrincipal ? quintptr(fPrincipal->winId()) : 0;
    const QStringList parametres = ParametresComplement(arguments, glob.LUsuari(), handle, DonaEntornPantalla());

    QPointer<QWidget> principal = fPrincipal;
    if (principal)
        principal->setEnabled(false);
    LlancaComplement(Modulo, parametres);
    if (principal)
        principal->setEnabled(true);

    if (control) {
        control->setEnabled(true);
        control->setFocus();
    }
    if (reobrir)
        glob.ObraEmpresa(exercici, empresa, true, true);
    if (principal)
        principal->activateWindow();
}
