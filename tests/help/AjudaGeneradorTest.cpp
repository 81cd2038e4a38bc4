// The help of the report designer: F1 on a property editor shows the property's short help, then
// its page in the never-docked help window; F1 elsewhere in the designer shows the designer's page;
// the help hints of the property controls and of grid cells open where the rule places them.
#include "AjudaSuport.h"

#include "Llistats.Generador.Propietats.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Hint.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Help.HtmlHelpQ8Viewer.h"
#include "Z72.Help.HtmlHelpQ8ViewerFinestra.h"
#include "Z72.Help.VisorHtml.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using ajudaprova::ArrelAmbAjuda;

namespace {

void tanca()
{
    if (FinestraAjuda())
        delete FinestraAjuda().data();
    if (FinestraAjudaSolta())
        delete FinestraAjudaSolta().data();
    AlliberaHelpHint();
}

TDadesHelp dades()
{
    TDadesHelp d;
    d.Programa = QStringLiteral("QUORVA");
    d.Programa2 = QStringLiteral("VQ");
    d.Subdir = QStringLiteral("C:\\TOVRANE\\NN2026\\");
    return d;
}

// A report with a label, a formula and a picture, open in a designer that answers its own questions.
struct Disseny {
    tLLGeneradorF f;
    tLLInforme* inf = nullptr;
    tLLEtiqueta* etiqueta = nullptr;
    tLLFormula* formula = nullptr;
    tLLImagen* imatge = nullptr;
    Disseny()
    {
        Idioma().ObraLlibreria(QStringLiteral("VQ"), false, 1, testsupport::SourceDir() + QStringLiteral("/data/lang"));
        f.OnMissatge = [](int, int) { return 6; };
        inf = f.Document->Crea<tLLInforme>();
        inf->SQL = QStringLiteral("SELECT A FROM T");
        tLLBanda* detall = inf->Bandas->fGetBanda(0);
        detall->HeightCm = 3.0;
        etiqueta = detall->Crea<tLLEtiqueta>();
        etiqueta->Textos = QStringList{QStringLiteral("Clientes")};
        etiqueta->WidthCm = 4;
        formula = detall->Crea<tLLFormula>();
        formula->Formula = QStringLiteral("'A'");
        formula->LeftCm = 6;
        imatge = detall->Crea<tLLImagen>();
        imatge->LeftCm = 12;
        imatge->WidthCm = 2;
        imatge->HeightCm = 2;
        f.Prepara();
        f.show();
        QApplication::processEvents();
    }
    void Selecciona(const QList<tLLComponent*>& parObjectes)
    {
        QTreeWidget* arbre = f.DialegEstructura->TreeView;
        arbre->clearSelection();
        for (tLLComponent* o : parObjectes) {
            arbre->setCurrentItem(f.DialegEstructura->NodeDe(o), 0, QItemSelectionModel::Select);
        }
        f.DialegEstructura->CanviatTreeNodeActiu();
    }
};

QWidget* editorDe(Disseny& d, const QString& parNom)
{
    // Edits are found by their own name; other rows by walking the panel.
    if (tLLPropEdit* e = d.f.DialegPropietats->BuscaComponent(parNom.toLower()))
        return e->Multi ? static_cast<QWidget*>(e->Multi) : e;
    for (QWidget* w : d.f.DialegPropietats->findChildren<QWidget*>()) {
        QString nom;
        if (auto* c = qobject_cast<tLLPropCheck*>(w))
            nom = c->NomPropietat;
        else if (auto* c = qobject_cast<tLLCombo*>(w))
            nom = c->NomPropietat;
        else if (auto* b = qobject_cast<tLLSpeedButton*>(w); b && !b->FocusControl)
            nom = b->NomPropietat;
        if (!nom.isEmpty() && nom.compare(parNom, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

void premF1()
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(focus, &f1);
}

class AjudaGenerador : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(arrel.Valid);
        InstallaAjuda(dades());
    }
    void TearDown() override { tanca(); }
    ArrelAmbAjuda arrel;
};

}  // namespace

TEST_F(AjudaGenerador, F1OnAPropertyEditorShowsItsShortHelpThenItsPage)
{
    Disseny d;
    enum Objecte { Etiqueta, Formula, Imatge, Informe, EtiquetaiFormula };
    const struct Cas {
        const char* Nom;
        Objecte Seleccio;
        const char* Propietat;
        const char* Classe;  // of the editor that takes F1
        int Context;         // page shown by the second F1
        const char* Resum;   // words of the short help; empty: no short help, the page at once
    } casos[] = {
        {"label line 3 (edit)", Etiqueta, "texto3", "tLLPropEdit", 24343, "Línea 3 del texto fijo"},
        {"picture rotation (list)", Imatge, "Rotacion", "tLLCombo", 24353, "Giro del contenido de la imagen"},
        {"formula repeated values (check box)", Formula, "MostrarValoresRepetidos", "tLLPropCheck", 24366,
         "valor igual al de la línea anterior"},
        {"picture file (button)", Imatge, "imagen", "tLLSpeedButton", 24514, "diálogo de imágenes"},
        {"report query (multi-line editor)", Informe, "sql", "QPlainTextEdit", 24321, "Consulta que da los registros"},
        {"two objects: no number, the designer's page", EtiquetaiFormula, "LeftCm", "tLLPropEdit", 24300, ""},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        tanca();
        switch (c.Seleccio) {
        case Etiqueta: d.Selecciona({d.etiqueta}); break;
        case Formula: d.Selecciona({d.formula}); break;
        case Imatge: d.Selecciona({d.imatge}); break;
        case Informe: d.Selecciona({d.inf}); break;
        case EtiquetaiFormula: d.Selecciona({d.etiqueta, d.formula}); break;
        }
        QWidget* editor = editorDe(d, QString::fromLatin1(c.Propietat));
        ASSERT_NE(editor, nullptr);
        EXPECT_STREQ(editor->metaObject()->className(), c.Classe);
        QApplication::setActiveWindow(&d.f);
        editor->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), editor);
        premF1();
        if (*c.Resum) {
            // First F1: the short help, without the page's title for the designer's own controls.
            ASSERT_TRUE(HiHaHelpHint());
            const QString text = HelpHint()->HtmlViewer->toPlainText();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.Resum))) << text.toStdString();
            if (QByteArray(c.Classe).startsWith("tLL")) {
                EXPECT_TRUE(HelpHint()->Text().startsWith(QLatin1String("++<html><p><span style"))) << HelpHint()->Text().toStdString();
            }
            EXPECT_FALSE(FinestraAjudaSolta());
            premF1();
            EXPECT_FALSE(HiHaHelpHint());
        }
        // The page, in the never-docked window the designer's help goes to, without operation links.
        ASSERT_TRUE(FinestraAjudaSolta());
        EXPECT_TRUE(FinestraAjudaSolta()->ObligaNoDocked());
        EXPECT_EQ(FinestraAjudaSolta()->UltimHelpContext, c.Context);
        EXPECT_FALSE(FinestraAjuda());
    }
    // F1 on the structure tree: the designer's own page, straight away.
    tanca();
    QApplication::setActiveWindow(&d.f);
    d.f.DialegEstructura->TreeView->setFocus();
    premF1();
    EXPECT_FALSE(HiHaHelpHint());
    ASSERT_TRUE(FinestraAjudaSolta());
    EXPECT_EQ(FinestraAjudaSolta()->UltimHelpContext, AjudaGeneradorLlistats);
    EXPECT_TRUE(FinestraAjudaSolta()->VisorHtml->toPlainText().contains(QStringLiteral("Diseñador de listados")));
}

TEST_F(AjudaGenerador, HelpHintsOfPropertyControlsAndGridCellsOpenWhereTheRulePlacesThem)
{
    // A property edit: 2 pixels left of it, just below; the hint opens there when the screen has room.
    Disseny d;
    d.Selecciona({d.etiqueta});
    QWidget* edit = editorDe(d, QStringLiteral("texto1"));
    ASSERT_NE(edit, nullptr);
    QApplication::setActiveWindow(&d.f);
    edit->setFocus();
    EXPECT_EQ(PosicioHelpHint(edit), edit->mapToGlobal(QPoint(-2, edit->height())));
    ASSERT_TRUE(MostraHelpHint());
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    const QPoint previst = PosicioHelpHint(edit);
    if (previst.y() + HelpHint()->height() + 20 <= pantalla.height()) {
        EXPECT_EQ(HelpHint()->y(), previst.y());
    }
    AlliberaHelpHint();
    d.f.hide();

    // A string grid: its cells with the grid's help open the hint at the top of the data rows (below
    // the titles); without help of the grid, there is no hint; another control of the window opens
    // it below itself.
    QWidget finestra;
    finestra.setGeometry(20, 20, 400, 300);
    auto* reixa = new tZ72StringGrid(&finestra);
    reixa->setGeometry(30, 40, 300, 200);
    reixa->SetColCount(2);
    reixa->SetRowCount(4);
    reixa->SetColTitles(0, QStringLiteral("Código"));
    reixa->SetColTitles(1, QStringLiteral("Nombre"));
    auto* altre = new QLineEdit(&finestra);
    altre->setGeometry(30, 250, 100, 22);
    altre->setProperty("HelpContext", 23321);
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QApplication::processEvents();
    QTableView* site = reixa->Site();
    ASSERT_NE(site, nullptr);
    const struct {
        const char* Nom;
        int AjudaReixa;
        bool Hint;
    } casos[] = {{"grid with help", 23300, true}, {"grid without help", 0, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nom);
        reixa->setProperty("HelpContext", c.AjudaReixa);
        site->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), site);
        const QPoint sotaTitols = site->mapToGlobal(QPoint(-2, site->viewport()->y()));
        EXPECT_EQ(PosicioHelpHint(site) == sotaTitols, c.Hint);
        EXPECT_EQ(MostraHelpHint(), c.Hint);
        if (c.Hint) {
            EXPECT_GT(site->viewport()->y(), 0);  // the titles come first
            EXPECT_EQ(HelpHint()->pos(), sotaTitols);
        }
        AlliberaHelpHint();
    }
    altre->setFocus();
    ASSERT_TRUE(MostraHelpHint());
    EXPECT_EQ(HelpHint()->pos(), altre->mapToGlobal(QPoint(-2, altre->height())));
}
