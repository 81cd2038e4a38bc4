#pragma once
// What the main-window tests share: the global state on a temporary install root and a main
// window whose button definitions and protected steps a test can reach.
#include "RespostesMissatges.h"
#include "TestSupport.h"
#include "VQ.Shell.Programa.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Arrenca.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace mainftest {

// Language texts of a test.
class Textos : public TextSource {
public:
    explicit Textos(std::map<int, QString> parTextos) : fTextos(std::move(parTextos)) {}
    QString LlegeixTextiHint(int id) const override
    {
        const auto it = fTextos.find(id);
        return it == fTextos.end() ? QString() : it->second;
    }

private:
    std::map<int, QString> fTextos;
};

// The framework main window with the test's own key definitions appended.
class FinestraProva : public TZ72MainF {
public:
    using TZ72MainF::TZ72MainF;
    tZ72ArrayDeficinioIconos Definicions;
    QString TextDefecte;

    void OnObteDefinicionsIconesBotonsPrograma(QString& parTextDefecte,
                                               tZ72ArrayDeficinioIconos& parDefinicions) const override
    {
        TZ72MainF::OnObteDefinicionsIconesBotonsPrograma(parTextDefecte, parDefinicions);
        if (!TextDefecte.isEmpty())
            parTextDefecte = TextDefecte;
        parDefinicions.append(Definicions);
    }
    bool PotTancar() { return FormCloseQuery(); }
    void ClicaLogo() { ImageLogoClick(); }
    void ClicDretLogo()
    {
        QWidget* logo = findChild<QWidget*>(QStringLiteral("ImageLogo"));
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), logo->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(logo, &e);
    }
    void ClicaExercici() { ClicExercici(); }
    bool FillsAccepten() { return FillsAcceptenTancar(); }
};

// The global state of the product on a fresh embedded install root.
class MainF : public ::testing::Test {
protected:
    void SetUp() override
    {
        VQInicialitzaGlobalsPrograma(*glob);
        VQEstampaVersio(*glob);
        SetProgramaTancant(false);
    }
    void TearDown() override
    {
        fFinestra.reset();
        SetProgramaTancant(false);
    }
    // The window, made and initialised once per test.
    FinestraProva* CreaFinestra()
    {
        fFinestra = std::make_unique<FinestraProva>(*glob->ThreadPrincipal);
        fFinestra->Inicialitza();
        return fFinestra.get();
    }
    tZ72DadesDeThread& principal() { return *glob->ThreadPrincipal; }
    // Shows the window without the start-up offers of company selection and notepad.
    void Mostra(TZ72MainF* parFinestra)
    {
        parFinestra->show();
        QCoreApplication::removePostedEvents(parFinestra, tZ72MissatgeEvent::Tipus(0x468));
        QCoreApplication::removePostedEvents(parFinestra, tZ72MissatgeEvent::Tipus(WM_ObreAgenda));
    }

    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    std::unique_ptr<FinestraProva> fFinestra;
};

}  // namespace mainftest
