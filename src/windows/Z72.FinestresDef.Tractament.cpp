#include "Z72.FinestresDef.Tractament.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.AmbBotons.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.FinestresDef.Barra.h"
#include "Z72.Util.Exception.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMostrarOpEnPro = QStringLiteral("{MostrarOperacionEnProceso}");
const QString kResultatConfirmacio = QStringLiteral("{ResultadoDialogoConfirmacion}");
const QString kMostrarF4 = QStringLiteral("{MostrarF4enTratamiento}");
const QString kMostrarBoto2LinA = QStringLiteral("{MostrarBoto2LinAEnTratamiento}");
const QString kMostrarBoto2LinB = QStringLiteral("{MostrarBoto2LinBEnTratamiento}");
const QString kMostrarINIFIN = QStringLiteral("{MostrarINIFINenTratamiento}");

bool EsS(const tZ72Opcions& parOpcions, const QString& parNom)
{
    return parOpcions.fBuscaValorOpcio(parNom).toString() == QLatin1String("S");
}

// A message field holds a message when it is a text or a number other than 0.
bool HiHaMissatge(const QVariant& parTitol)
{
    if (parTitol.typeId() == QMetaType::QString)
        return true;
    return parTitol.isValid() && parTitol.toInt() != 0;
}

QWidget* BotoPerNom(QWidget* parFinestra, const char* parNom)
{
    const auto fills = parFinestra->findChildren<QWidget*>();
    for (QWidget* w : fills)
        if (w->objectName().compare(QLatin1String(parNom), Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Moves a control so that its right edge ends at parDreta.
void AcabaA(QWidget* parControl, int parDreta)
{
    parControl->move(parDreta - parControl->width(), parControl->y());
}

// The stand-in operation-in-progress window: caption, text and an optional Cancel button; the
// procedure runs once the window is showing and the window closes when it returns.
bool ExecutaOperacioEnProcesPerDefecte(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                                       const std::function<void()>& parProces)
{
    // Over the modal window that asked for the work (the window manager may have left another
    // one active), so that it never opens behind it.
    QWidget* pare = QApplication::activeModalWidget();
    if (!pare)
        pare = QApplication::activeWindow();
    QDialog finestra(pare);
    finestra.setObjectName(QStringLiteral("TZ72OENPRF"));
    finestra.setWindowTitle(TexteOId(parTitol));
    auto* layout = new QVBoxLayout(&finestra);
    auto* texte = new QLabel(TexteOId(parTexte), &finestra);
    texte->setObjectName(QStringLiteral("Texto"));
    layout->addWidget(texte);
    bool cancelat = false;
    if (parCancel) {
        auto* boto = new tZ72Button(&finestra);
        boto->setObjectName(QStringLiteral("BotoCancelar"));
        boto->setText(Idioma().LlegeixText(5023));
        QObject::connect(boto, &QAbstractButton::clicked, &finestra, [&cancelat] { cancelat = true; });
        layout->addWidget(boto);
    }
    finestra.resize(400, parCancel ? 160 : 127);
    std::exception_ptr error;
    QTimer::singleShot(0, &finestra, [&] {
        // On top and drawn before the work holds the event loop.
        finestra.raise();
        finestra.activateWindow();
        finestra.repaint();
        try {
            parProces();
        } catch (...) {
            error = std::current_exception();
        }
        finestra.accept();
    });
    finestra.exec();
    if (error)
        std::rethrow_exception(error);
    return !cancelat;
}

}  // namespace

std::function<bool(const QVariant&, const QVariant&, bool, const std::function<void()>&)> OnExecutaOperacioEnProces;

bool ExecutaOperacioEnProces(const QVariant& parTitol, const QVariant& parTexte, bool parCancel,
                             const std::function<void()>& parProces)
{
    if (OnExecutaOperacioEnProces)
        return OnExecutaOperacioEnProces(parTitol, parTexte, parCancel, parProces);
    return ExecutaOperacioEnProcesPerDefecte(parTitol, parTexte, parCancel, parProces);
}

QString TexteOId(const QVariant& parValor)
{
    if (parValor.typeId() == QMetaType::QString)
        return parValor.toString();
    const int id = parValor.toInt();
    return id == 0 ? QString() : Idioma().LlegeixText(id);
}

QString NomResultatModal(int parResultat)
{
    switch (parResultat) {
    case 0: return QStringLiteral("mrnone");
    case 1: return QStringLiteral("mrok");
    case 3: return QStringLiteral("mrabort");
    case 4: return QStringLiteral("mrretry");
    case 5: return QStringLiteral("mrignore");
    case 6: return QStringLiteral("mryes");
    case 7: return QStringLiteral("mrno");
    case 8: return QStringLiteral("mrclose");
    case 12: return QStringLiteral("mrall");
    case 13: return QStringLiteral("mrnotoall");
    case 14: return QStringLiteral("mryestoall");
    default: return QString();
    }
}

tZ72TrarDef::tZ72TrarDef(QObject* aOwner)
    : tZ72DialegDEF(aOwner)
{
}

void tZ72TrarDef::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    parParametres.ControlAEnfocar.clear();
}

void tZ72TrarDef::fPreparaBotons(tModificacionsAFerAControls& parModificacionsAFerABotons)
{
    tZ72DialegDEF::fPreparaBotons(parModificacionsAFerABotons);
    const tZ72DialegDefObjecteFormulari* f4 = nullptr;
    const tZ72DialegDefObjecteFormulari* a = nullptr;
    const tZ72DialegDefObjecteFormulari* b = nullptr;
    const tZ72DialegDefObjecteFormulari* inifin = nullptr;
    for (const auto& q : CarregaDefinicioPreguntes()) {
        if (q.Tipus != tZ72DialegDefTipusObjecteValorConstant)
            continue;
        if (!f4 && q.Name == kMostrarF4)
            f4 = &q;
        else if (!a && q.Name == kMostrarBoto2LinA)
            a = &q;
        else if (!b && q.Name == kMostrarBoto2LinB)
            b = &q;
        else if (!inifin && q.Name == kMostrarINIFIN)
            inifin = &q;
    }
    auto& m = parModificacionsAFerABotons;
    m[tBoto2LinA].pVisible = a != nullptr;
    if (a)
        m[tBoto2LinA].pTag = a->Tag;
    m[tBoto2LinB].pVisible = b != nullptr;
    if (b)
        m[tBoto2LinB].pTag = b->Tag;
    if (f4) {
        m[tBotoF2].pVisible = true;
        m[tBotoF2].pEnabled = false;
        m[tBotoF4].pVisible = true;
        m[tBotoF4].pTipusImatge = tBoto_F4_Exportar;
        m[tBotoF4].pTag = 5053;
    }
    m[tBotoINS].pVisible = false;
    m[tBotoSUP].pVisible = false;
    const bool iniFin = inifin || f4 || a;
    m[tBotoINI].pVisible = iniFin;
    m[tBotoFIN].pVisible = iniFin;
}

void tZ72TrarDef::AplicaBotons(const tModificacionsAFerAControls& parModificacionsAFerABotons)
{
    tZ72DialegDEF::AplicaBotons(parModificacionsAFerABotons);
    const auto& m = parModificacionsAFerABotons;
    if (!m[tBotoINI].pVisible && !m[tBotoF4].pVisible && !m[tBoto2LinA].pVisible && !m[tBoto2LinB].pVisible)
        return;
    if (!PanelPare)
        return;
    QWidget* finestra = FinestraBarraPreguntes(PanelPare);
    QWidget* botoInt = BotoPerNom(finestra, "botoint");
    QWidget* f1 = BotoPerNom(finestra, "botof1");
    QWidget* f2 = BotoPerNom(finestra, "botof2");
    QWidget* f3 = BotoPerNom(finestra, "botof3");
    QWidget* f4 = BotoPerNom(finestra, "botof4");
    QWidget* ini = BotoPerNom(finestra, "botoini");
    QWidget* fin = BotoPerNom(finestra, "botofin");
    if (!botoInt || !f1 || !f2 || !f3 || !f4 || !ini || !fin)
        return;
    AcabaA(fin, botoInt->x());
    AcabaA(ini, fin->x());
    if (m[tBotoF4].pVisible) {
        AcabaA(f4, ini->x() - 8);
        AcabaA(f3, f4->x());
        AcabaA(f2, f3->x());
        AcabaA(f1, f2->x());
    } else {
        AcabaA(f3, ini->x() - 8);
        AcabaA(f1, f3->x());
    }
    // On the confirm button F4 exports and INI goes back to the first question; elsewhere FIN
    // jumps to the confirm button.
    const bool alConfirmar = qobject_cast<tZ72Button*>(botoInt) && QApplication::focusWidget() == botoInt;
    f4->setEnabled(alConfirmar);
    ini->setEnabled(alConfirmar);
    fin->setEnabled(!alConfirmar);
}

int tZ72TrarDef::ExecutaTractament()
{
    auto& p = fParametresProces;
    p.Opcions = OpcionsResposta;
    if (PanelPare) {
        const tZ72Opcions respostes = ConstrueixOpcionsDialeg(PanelPare, CarregaDefinicioPreguntes());
        for (const tZ72Opcio& o : respostes.fOpcions)
            p.Opcions.fPosaValorOpcio(o.Clau, o.Valor);
    }
    p.Thread = GLOB().ThreadPrincipal.get();
    fMostrantOpEnPro = false;
    p.Resultat = rp_Ok;
    if (!p.Opcions.ExisteixOpcio(kMostrarOpEnPro))
        p.Opcions.fPosaValorOpcio(kMostrarOpEnPro, QString());
    p.OEnproTitol = 0;
    p.OEnProDescripcio = 0;
    p.OEnProBotons = 0;
    for (;;) {
        p.Resultat = rp_Ok;
        p.ControlAEnfocar.clear();
        p.DialegTitol = 0;
        p.DialegDescripcio = 0;
        p.DialegBotons = 0;
        if (EsS(p.Opcions, kMostrarOpEnPro) && !fMostrantOpEnPro) {
            fMostrantOpEnPro = true;
            try {
                ExecutaOperacioEnProces(p.OEnproTitol, p.OEnProDescripcio, p.OEnProBotons != 0,
                                        [this] { ExecutaProcesAmbDialegs(); });
            } catch (...) {
                fMostrantOpEnPro = false;
                throw;
            }
            fMostrantOpEnPro = false;
        } else {
            ExecutaProcesAmbDialegs();
        }
        switch (p.Resultat) {
        case rp_ContinuaPreguntes:
            return 0;
        case rp_Continua:
            continue;
        case rp_Ok:
            GuardaConfiguracioSiCal();
            return 1;
        case rp_Cancelat:
        default:
            return 2;
        }
    }
}

void tZ72TrarDef::ExecutaProcesAmbDialegs()
{
    auto& p = fParametresProces;
    for (;;) {
        p.DialegTitol = 0;
        p.DialegDescripcio = 0;
        p.DialegBotons = 0;
        ExecutaProces(p);
        OpcionsResposta = p.Opcions;
        const tZ72ResultatProces r = p.Resultat;
        const bool ambOpEnPro = EsS(p.Opcions, kMostrarOpEnPro);
        if (r == rp_Ok || r == rp_Cancelat)
            return;
        if (r == rp_Continua && fMostrantOpEnPro) {
            if (!ambOpEnPro)
                return;
            continue;
        }
        if (r == rp_ContinuaPreguntes && fMostrantOpEnPro && !HiHaMissatge(p.DialegTitol))
            return;
        if (r == rp_Continua) {
            if (ambOpEnPro)
                return;
            continue;
        }
        // Back to the questions, perhaps after a message.
        const bool ambMissatge = HiHaMissatge(p.DialegTitol);
        if (ambMissatge) {
            const int botons = p.DialegBotons != 0 ? p.DialegBotons : int(mbOK);
            const int resultat = MostraMissatge(TexteOId(p.DialegDescripcio), mtInformation, botons, 0,
                                                TexteOId(p.DialegTitol), bdAceptar);
            if (resultat == mrCancel) {
                p.Resultat = rp_ContinuaPreguntes;
                return;
            }
            p.Opcions.fPosaValorOpcio(kResultatConfirmacio, NomResultatModal(resultat));
            OpcionsResposta = p.Opcions;
            if (!fMostrantOpEnPro && ambOpEnPro) {
                p.Resultat = rp_Continua;
                return;
            }
        }
        if (p.ControlAEnfocar.isEmpty()) {
            // Without a message or a question to go back to, calling again would never end.
            if (!ambMissatge)
                throw Exception(QStringLiteral("El proceso ha vuelto a las preguntas sin mensaje ni pregunta a enfocar"));
            continue;
        }
        if (PanelPare) {
            const auto fills = PanelPare->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* w : fills)
                if (w->objectName().compare(p.ControlAEnfocar, Qt::CaseInsensitive) == 0) {
                    w->setFocus();
                    break;
                }
        }
        return;
    }
}
