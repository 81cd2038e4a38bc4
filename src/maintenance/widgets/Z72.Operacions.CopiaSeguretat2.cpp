#include "Z72.Operacions.CopiaSeguretat2.h"
#include "Z72.Util.Secrets.h"

#include "Z72.Operacions.Correspondencia.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.Glob.h"
#include "Z72.Defs.RegistreEsdeveniments.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTextStream>
#include <QTimer>

namespace {
constexpr int kOperacioCopia = 1041;
constexpr TColor kColorTitol = 0x8B4500;
constexpr int kTextGravantCD = 92200;
constexpr int kTextErrorGravacioCD = 92201;

// The CD writer's staging folder when the destination is the writer itself (the folder tree
// shows the writer by its device); empty for any other folder or without a writer.
QString CarpetaGravacioDe(const QString& parCarpeta)
{
    const QString gravadora = DonaLletraUnitatGravadora();
    if (gravadora.isEmpty())
        return QString();
    const QString carpeta = QDir::cleanPath(parCarpeta);
    if (carpeta != gravadora && !carpeta.startsWith(gravadora + QLatin1Char('/')))
        return QString();
    return DonaCarpetaGravacioCD();
}
}  // namespace

TZ72FinestraCopiaSeguretat2::TZ72FinestraCopiaSeguretat2(QWidget* aOwner, int parNumFinestra,
                                                         const tZ72Opcions& parOpcions)
    : TZ72FinestraProgresCopia(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72FinestraCopiaSeguretat2"));
    LProcesando = new QLabel(this);
    LProcesando->setObjectName(QStringLiteral("LProcesando"));
    LProcesando->setGeometry(20, 166, 440, 22);
}

void TZ72FinestraCopiaSeguretat2::FormCreate()
{
    TZ72FinestraProgresCopia::FormCreate();
    // Esc asks before it cancels.
    disconnect(BotoESC, &QAbstractButton::clicked, nullptr, nullptr);
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { Cancela(); });
    setWindowTitle(DonaTextIdioma(1041));
    Titol->setText(DonaTextIdioma(1041));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    Titol->setPalette(p);
    resize(480, 250);
    setMinimumSize(480, 250);
    RefrescaBotonsSegonsPosicio();
}

void TZ72FinestraCopiaSeguretat2::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72FinestraProgresCopia::PreparaModificacions(m);
    m[tBotoESC].pVisible = !Desatesa;
    // Nothing stops a burn half-way: Esc waits for it.
    m[tBotoESC].pEnabled = !CancelarProces && !fGravant;
}

void TZ72FinestraCopiaSeguretat2::PrimerCopVisible()
{
    if (Desatesa)
        move(x(), 100000);
}

void TZ72FinestraCopiaSeguretat2::SetRegistresTractats(qint64 parRegistres)
{
    if (TotalRegistres <= 0)
        return;
    const int perMil = int(qMin<qint64>(1000, parRegistres * 1000 / TotalRegistres));
    if (perMil != fPerMil) {
        fPerMil = perMil;
        ProgressBar->setValue(perMil);
    }
    QCoreApplication::processEvents();
}

void TZ72FinestraCopiaSeguretat2::Cancela()
{
    if (CancelarProces || !fExecutant)
        return;
    PreguntaCancelacio([this] {
        if (ConfirmaCancelacio)
            return ConfirmaCancelacio();
        return MostraMissatge(DonaTextIdioma(kTextConfirmaCancelar), mtConfirmation, mbYes | mbNo, 0,
                              DonaTextIdioma(1041), bdNo)
               == mrYes;
    });
}

void TZ72FinestraCopiaSeguretat2::MessageInicia()
{
    IniciaCronometre();
    const bool ambClau = !Opcions.fBuscaValorOpcio(QStringLiteral("contraseña")).toString().trimmed().isEmpty();
    ImageCandau->setVisible(ambClau);
    ImageCandau->setText(ambClau ? DonaTextIdioma(3345) : QString());

    tZ72CopiaSeguretat_B copia(*GLOB().ThreadPrincipal, Opcions, Desatesa);
    tZ72CopiaSeguretatEntorn entorn;
    entorn.PosaArxiu = [this](const QString& text) { LEmpresa->setText(text); };
    entorn.PosaTaula = [this](const QString& text) { LTabla->setText(text); };
    entorn.Progres = [this, &copia](qint64 n) {
        TotalRegistres = copia.TotalRegistres;
        SetRegistresTractats(n);
        return CancelarProces;
    };
    entorn.MostraError = [this](int, const QString& text) {
        // Nobody answers a box in an unattended run: it would hold the scheduler's run for
        // ever. The message goes to the error output and the event log; the exit code tells.
        if (Desatesa) {
            QTextStream(stderr) << text << '\n';
            GravaRegistreEsdeveniments(4, QStringList{text});
            return;
        }
        MostraMissatge(text, mtError, mbOK, 0, DonaTextIdioma(1041), bdAceptar);
    };
    entorn.Registra = [](int tipus, const QStringList& linies, const QString& programa) {
        GravaRegistreEsdeveniments(tipus, linies, programa);
    };
    // The e-mail destination: the archive goes to the correspondence window, filled in.
    entorn.EnviaCorreu = EnviaCopiaSeguretatPerCorreu;
    GravantCD = false;
    entorn.CarpetaGravacio = [this](const QString& carpeta) {
        const QString staging = CarpetaGravacioDe(carpeta);
        GravantCD = GravantCD || !staging.isEmpty();
        return staging;
    };
    CodiSortida = copia.Executa(entorn);
    ArxiusCreats = copia.ArxiusCreats;
    if (CancelarProces && CodiSortida == csCopiaFeta)
        CodiSortida = csCancelada;
    // A failed burn counts as cancelled; the archives stay in the staging folder.
    if (CodiSortida == csCopiaFeta && GravantCD && !copia.ArxiusCreats.isEmpty() && !GravaCD())
        CodiSortida = csCancelada;
    Timer->stop();
    fExecutant = false;
    if (CodiSortida == csCopiaFeta)
        ProgressBar->setValue(1000);
    const int resultat = CodiSortida == csCopiaFeta ? mrOk : CodiSortida == csReintentar ? mrRetry : mrCancel;
    done(resultat);
}

bool TZ72FinestraCopiaSeguretat2::GravaCD()
{
    fGravant = true;
    RefrescaBotonsSegonsPosicio();
    LTabla->setText(DonaTextIdioma(kTextGravantCD));
    TCDBurner gravadora(this);
    if (PreparaGravadora)
        PreparaGravadora(gravadora);
    QEventLoop espera;
    bool acabat = false;
    gravadora.OnBurnDone = [&](int) {
        acabat = true;
        espera.quit();
    };
    gravadora.StartBurn();
    // The window keeps answering (the clock goes on) until the writer is done.
    if (!acabat)
        espera.exec();
    fGravant = false;
    RefrescaBotonsSegonsPosicio();
    if (gravadora.fOkResultat) {
        // On the disc now: the next burn starts from an empty staging folder.
        gravadora.ClearFiles();
        return true;
    }
    const QString text = DonaTextIdioma(kTextErrorGravacioCD) + QLatin1Char('\n') + gravadora.LastError();
    if (Desatesa) {
        QTextStream(stderr) << text << '\n';
        GravaRegistreEsdeveniments(4, QStringList{text});
    } else {
        MostraMissatge(text, mtError, mbOK, 0, DonaTextIdioma(1041), bdAceptar);
    }
    return false;
}

int TZ72FinestraCopiaSeguretat2::ExecutaCopiaSeguretatDirecta(const QString& parPrograma2, const QString& parExercici,
                                                              bool parBorrar, const QString& parCarpeta,
                                                              const QString& parClau, const QString& parEmpresa)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("tipocopia"), 0);
    o.fPosaValorOpcio(QStringLiteral("programa2_copia"), parPrograma2);
    o.fPosaValorOpcio(QStringLiteral("ejercicio_copia"), parExercici);
    o.fPosaValorOpcio(QStringLiteral("empresa_copia"), parEmpresa);
    o.fPosaValorOpcio(QStringLiteral("check_datos"), QStringLiteral("S"));
    for (const char* nom : {"check_imagenes", "check_textoscorrespondencia", "check_documentos", "check_terminales",
                            "correoelectronico"})
        o.fPosaValorOpcio(QString::fromLatin1(nom), QStringLiteral("N"));
    o.fPosaValorOpcio(QStringLiteral("subdirdestino"), parCarpeta);
    if (parBorrar)
        o.fPosaValorOpcio(QStringLiteral("borrar"), QStringLiteral("S"));
    o.fPosaValorOpcio(QStringLiteral("contraseña"), parClau);
    auto* f = CreaFinestra<TZ72FinestraCopiaSeguretat2>(kOperacioCopia, o);
    f->Desatesa = true;
    f->RefrescaBotonsSegonsPosicio();
    f->exec();
    const int codi = f->CodiSortida;
    f->deleteLater();
    return codi;
}

tZ72SwitchesCopiaDirecta TZ72FinestraCopiaSeguretat2::LlegeixSwitchesCopiaDirecta(const QStringList& parArguments)
{
    tZ72SwitchesCopiaDirecta r;
    bool borrar = false;
    QString* destins[] = {&r.Carpeta, &r.Exercici, &r.Empresa, nullptr, &r.Clau, nullptr};
    static const QLatin1String switches[] = {QLatin1String("/COPIA:"), QLatin1String("/EJERCICIO_COPIA:"),
                                             QLatin1String("/EMPRESA_COPIA:"), QLatin1String("/BORRAR_COPIA:"),
                                             QLatin1String("/PASSWORD_COPIA:"), QLatin1String("/PASSWORD_COPIA_FICHERO:")};
    // Every argument is compared with every switch; a later one overrides an earlier one. The
    // value keeps its case as typed.
    for (const QString& a : parArguments)
        for (int i = 0; i < 6; ++i) {
            const QLatin1String& nom = switches[i];
            if (a.left(nom.size()).toUpper() != nom)
                continue;
            const QString valor = a.mid(nom.size(), 200).trimmed();
            if (i == 4) {
                r.ClauALaLinia = true;
                r.ErrorClau.clear();
            }
            if (i == 5) {
                // The key from a file of the user's only, or "-" for standard input.
                r.ClauALaLinia = false;
                QString clau;
                r.ErrorClau.clear();
                r.Clau = LlegeixSecretDeFitxer(valor, clau, r.ErrorClau) ? clau.left(200) : QString();
            } else if (destins[i]) {
                *destins[i] = valor;
            } else {
                borrar = valor == QLatin1String("S");
            }
        }
    r.Borrar = borrar;
    return r;
}

QString TZ72FinestraCopiaSeguretat2::CarpetaCopiaDirecta(const QString& parCarpeta)
{
    QString carpeta = parCarpeta.trimmed();
    if (carpeta.isEmpty())
        return QString();
    // A folder written as the other system writes them ("C:\...") lands under the install root.
    if (carpeta.contains(u'\\') || (carpeta.size() >= 2 && carpeta.at(1) == u':'))
        carpeta = LocalPath(carpeta);
    const QFileInfo info(carpeta);
    if (!info.isDir() || !info.isWritable())
        return QString();
    carpeta = info.absoluteFilePath();
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    return carpeta;
}

int TZ72FinestraCopiaSeguretat2::Z72RealitzaCopiaSeguretatDirecta(const QStringList& parArguments,
                                                                  const QString& parPrograma2)
{
    if (!ExisteixGLOB() || !GLOB().Opcions.testFlag(OpcioCopia))
        return csCopiaFeta;
    // Backing up is the user's right as in the menu: one who does not hold it gets the code of a
    // refused login and nothing is written.
    if (NivellAccesOperacio(kOperacioCopia) == AcNingun) {
        QTextStream(stderr) << "/COPIA: el usuario no tiene acceso a la copia de seguridad\n";
        return csSenseDret;
    }
    const tZ72SwitchesCopiaDirecta s = LlegeixSwitchesCopiaDirecta(parArguments);
    if (!s.ErrorClau.isEmpty()) {
        // A key that cannot be read safely makes no archive: one without it would not be the
        // archive asked for.
        QTextStream(stderr) << "/PASSWORD_COPIA_FICHERO: " << s.ErrorClau << '\n';
        return csFaltaOpcio;
    }
    if (s.ClauALaLinia)
        QTextStream(stderr) << "/PASSWORD_COPIA: aviso: la contraseña de la línea de órdenes la ven los demás usuarios "
                               "del equipo; use /PASSWORD_COPIA_FICHERO:\n";
    // No folder, or one that is not there or cannot be written: nothing is written anywhere
    // else in its place (never the root folder).
    const QString carpeta = CarpetaCopiaDirecta(s.Carpeta);
    if (carpeta.isEmpty()) {
        QTextStream(stderr) << (s.Carpeta.isEmpty()
                                    ? QStringLiteral("/COPIA: falta la carpeta de destino")
                                    : QStringLiteral("/COPIA: la carpeta de destino no existe o no admite escritura: ")
                                          + s.Carpeta)
                            << '\n';
        return csFaltaOpcio;
    }
    tZ72DadesDeThread& principal = *GLOB().ThreadPrincipal;
    const QString exercici = s.Exercici.isEmpty() ? principal.Exercici() : s.Exercici;
    const QString empresa = s.Empresa.isEmpty() ? principal.NumEmpresa() : s.Empresa;
    // The main window is never shown in this mode; the run window stays off any screen.
    if (QWidget* w = qobject_cast<QWidget*>(GLOB().FinestraPrincipal()))
        w->hide();
    return ExecutaCopiaSeguretatDirecta(parPrograma2, exercici, s.Borrar, carpeta, s.Clau, empresa);
}
