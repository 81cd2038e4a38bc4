/*
 * Gives the windows that show a long copy their start, clock and cancelling, while derived classes
 * supply the run and the question. The first showEvent queues MessageInicia, which must call
 * IniciaCronometre so that closing turns into a question. Cancelling only raises CancelarProces:
 * the run has to look at it and stop by itself.
 */
#include "Z72.Operacions.ProgresCopia.h"

#include "Z72.Util.Hooks.h"
#include "Z72.Operacions.CopiaSeguretat2_B.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TZ72FinestraProgresCopia::TZ72FinestraProgresCopia(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    // It works and closes by itself: nobody answers it.
    setProperty("FinestraProgres", true);
    LEmpresa = new QLabel(this);
    LEmpresa->setObjectName(QStringLiteral("LEmpresa"));
    LEmpresa->setGeometry(20, 56, 440, 22);
    LTabla = new QLabel(this);
    LTabla->setObjectName(QStringLiteral("LTabla"));
    LTabla->setGeometry(20, 82, 440, 22);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    // Progress is measured in thousandths, so 1000 is a full bar.
    ProgressBar->setRange(0, 1000);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setGeometry(20, 112, 440, 20);
    LTiempo = new QLabel(this);
    LTiempo->setObjectName(QStringLiteral("LTiempo"));
    LTiempo->setGeometry(20, 140, 300, 22);
    ImageCandau = new QLabel(this);
    ImageCandau->setObjectName(QStringLiteral("ImageCandau"));
    ImageCandau->setGeometry(330, 140, 130, 22);
    ImageCandau->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ImageCandau->hide();
    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { MostraTemps(); });
}

void TZ72FinestraProgresCopia::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (int i = 0; i < NumControlsAModificar; ++i)
        if (tControlsAModificar(i) != tBotoESC)
            m[tControlsAModificar(i)].pVisible = false;
}

void TZ72FinestraProgresCopia::showEvent(QShowEvent* e)
{
    TZ72TRAREspecialF::showEvent(e);
    // A window hidden and shown again must not start a second run.
    if (fIniciat)
        return;
    fIniciat = true;
    PrimerCopVisible();
    // The run starts once the window is on screen.
    QTimer::singleShot(0, this, [this] { MessageInicia(); });
}

void TZ72FinestraProgresCopia::reject()
{
    if (fExecutant)
        Cancela();
    else
        TZ72TRAREspecialF::reject();
}

void TZ72FinestraProgresCopia::IniciaCronometre()
{
    fExecutant = true;
    fCronometre.start();
    fMsPausa = 0;
    Timer->start();
    MostraTemps();
}

void TZ72FinestraProgresCopia::MostraTemps()
{
    // With 3,730,000 ms elapsed and 5,000 paused, 3725 seconds remain and show as 01:02:05.
    const qint64 s = (fCronometre.elapsed() - fMsPausa) / 1000;
    LTiempo->setText(DonaTextIdioma(kTextTemps)
                         .arg(s / 3600, 2, 10, QChar(u'0'))
                         .arg((s / 60) % 60, 2, 10, QChar(u'0'))
                         .arg(s % 60, 2, 10, QChar(u'0')));
}

void TZ72FinestraProgresCopia::PreguntaCancelacio(const std::function<bool()>& parPregunta)
{
    // Stopping the timer only freezes the label; fCronometre goes on counting, which is why the
    // time of the question is added to fMsPausa. After a yes the timer stays stopped and the
    // buttons are refreshed to reflect CancelarProces.
    Timer->stop();
    QElapsedTimer pregunta;
    pregunta.start();
    const bool si = parPregunta();
    // The time the question was open does not count.
    fMsPausa += pregunta.elapsed();
    if (si) {
        CancelarProces = true;
        RefrescaBotonsSegonsPosicio();
    } else {
        Timer->start();
    }
}
