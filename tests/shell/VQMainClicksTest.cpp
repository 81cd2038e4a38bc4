#include "VQ.Finestres.Main.ComuQuorvaBlintex.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.DBGridDades.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.Edicio.h"
#include "Z72.Controls.SGrid.h"

#include <QWidget>
#include <gtest/gtest.h>

// Stand-ins with the class names and control names of the windows the actions read.
class TKDCLMF : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class TKDVECL : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class TVQTPV : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class TKDESMF : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
class TKDPOMF : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

tZ72Edit* Edit(QWidget* parPare, const QString& parNom, const QString& parText, const QString& parCamp = {})
{
    auto* e = new tZ72Edit(parPare);
    e->setObjectName(parNom);
    e->setText(parText);
    e->CampTaula = parCamp;
    return e;
}

// A maintenance window's page control with the data page and one other.
tZ72Pagecontrol* Pagines(QWidget* parFinestra, const QString& parAltra = QStringLiteral("Llista"))
{
    auto* pagines = new tZ72Pagecontrol(parFinestra);
    pagines->setObjectName(QStringLiteral("PageControl"));
    auto* llista = new QWidget;
    llista->setObjectName(parAltra);
    auto* mant = new QWidget;
    mant->setObjectName(QStringLiteral("Mant"));
    pagines->addTab(llista, QStringLiteral("Lista"));
    pagines->addTab(mant, QStringLiteral("Ficha"));
    return pagines;
}

// A line grid "Reixa" whose row 1 holds parArticle in its first column, standing on parColumna.
tZ72StringGrid* Reixa(QWidget* parFinestra, const QString& parArticle, int parColumna)
{
    auto* reixa = new tZ72StringGrid(parFinestra);
    reixa->setObjectName(QStringLiteral("Reixa"));
    reixa->SetColCount(3);
    reixa->SetRowCount(3);
    reixa->SetFixedCols(0);
    reixa->SetFixedRows(1);
    reixa->SetCells(0, 1, parArticle);
    reixa->SetCells(1, 1, QStringLiteral("2"));
    reixa->SetRow(1);
    reixa->SetCol(parColumna);
    return reixa;
}

}  // namespace

TEST(VQMainClicks, WithoutAnActiveWindowNoCodeIsTaken)
{
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerMCB(nullptr).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(nullptr).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerCLI(nullptr).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerSEC(nullptr, nullptr).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerART(nullptr, nullptr).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerESC(nullptr, nullptr).Trobat);
    EXPECT_EQ(tVQClicksComunsVQPW::FinestraActiva(), nullptr);
}

TEST(VQMainClicks, CustomerDataPageGivesItsCurrencyAndSalesAgent)
{
    TKDCLMF clients;
    tZ72Pagecontrol* pagines = Pagines(&clients);
    QWidget* mant = pagines->widget(1);
    Edit(mant, QStringLiteral("DIVISA"), QStringLiteral("EUR"));
    tZ72Edit* venedor = Edit(mant, QStringLiteral("NUM_VEN"), QStringLiteral("7"));

    // On the list page nothing is taken.
    pagines->setCurrentIndex(0);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerMCB(&clients).Trobat);

    pagines->setCurrentIndex(1);
    const tVQCodiFitxer divisa = tVQClicksComunsVQPW::CodiFitxerMCB(&clients);
    EXPECT_TRUE(divisa.Trobat);
    EXPECT_EQ(divisa.Codi, "EUR");
    EXPECT_FALSE(divisa.ObreDirecte);
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerVEN(&clients).Codi, "7");

    // A hidden prompt gives nothing.
    venedor->hide();
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(&clients).Trobat);
}

TEST(VQMainClicks, SalesDocumentGivesWaiterAndCustomerOnlyOnTheSalesSide)
{
    TKDVECL document;
    Edit(&document, QStringLiteral("Venedor"), QStringLiteral("3"));
    Edit(&document, QStringLiteral("Client"), QStringLiteral(" 120 "));
    Edit(&document, QStringLiteral("Divisa"), QStringLiteral("USD"));

    document.setProperty("EstatCompraVenda", QStringLiteral("eCompra"));
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(&document).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerCLI(&document).Trobat);
    // The currency does not depend on the side.
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerMCB(&document).Codi, "USD");

    document.setProperty("EstatCompraVenda", QStringLiteral("eVenda"));
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerVEN(&document).Codi, "3");
    const tVQCodiFitxer client = tVQClicksComunsVQPW::CodiFitxerCLI(&document);
    EXPECT_TRUE(client.Trobat);
    EXPECT_EQ(client.Codi, " 120 ");
    EXPECT_TRUE(client.ObreDirecte);
}

// The correspondence window's sending page gives its recipient number to the file of its recipient
// table only: customers or waiters, not both; not on another page, nor with the number hidden or empty.
TEST(VQMainClicks, CorrespondenceSendingPageGivesItsRecipient)
{
    QWidget correspondencia;
    auto* pagines = new tZ72Pagecontrol(&correspondencia);
    pagines->setObjectName(QStringLiteral("PageControl"));
    auto* envios = new QWidget;
    envios->setObjectName(QStringLiteral("TabEnvios"));
    auto* estat = new QWidget;
    estat->setObjectName(QStringLiteral("TabEstat"));
    pagines->addTab(envios, QStringLiteral("Envíos"));
    pagines->addTab(estat, QStringLiteral("Estado"));
    tZ72Edit* numero = Edit(envios, QStringLiteral("ENumero"), QStringLiteral("12"));

    correspondencia.setProperty("TaulaDestinatari", QStringLiteral("KDCLI"));
    const tVQCodiFitxer client = tVQClicksComunsVQPW::CodiFitxerCLI(&correspondencia);
    EXPECT_TRUE(client.Trobat);
    EXPECT_EQ(client.Codi, "12");
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(&correspondencia).Trobat);

    correspondencia.setProperty("TaulaDestinatari", QStringLiteral("KDVEN"));
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerVEN(&correspondencia).Codi, "12");
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerCLI(&correspondencia).Trobat);

    pagines->setCurrentWidget(estat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(&correspondencia).Trobat);
    pagines->setCurrentWidget(envios);
    numero->setText(QStringLiteral("  "));
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(&correspondencia).Trobat);
    numero->setText(QStringLiteral("12"));
    numero->hide();  // series mode
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerVEN(&correspondencia).Trobat);
}

TEST(VQMainClicks, ArticleFromTheKeyboardSaleLines)
{
    struct Cas {
        const char* Nom;
        int Columna;
        QString Article;
        bool EnEditor;
        QString TextEditor;
        QString Codi;
        bool ObreDirecte;
    };
    const Cas casos[] = {
        {"focus on the grid", 1, "AR1", false, "", "AR1", false},
        {"editing the quantity of a line", 1, " AR2 ", true, "5", "AR2", true},
        {"editing the quantity of a line with article 0", 1, "0", true, "5", " ", false},
        {"editing the quantity of a line without article", 1, "", true, "5", " ", false},
        {"editing the article itself", 0, "OLD", true, "NEW", "NEW", false},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.Nom);
        TVQTPV tpv;
        tZ72StringGrid* reixa = Reixa(&tpv, c.Article, c.Columna);
        QWidget* focus = reixa;
        if (c.EnEditor) {
            auto* editor = new tZ72InplaceEdit(reixa);
            editor->setText(c.TextEditor);
            focus = editor;
        }
        const tVQCodiFitxer codi = tVQClicksComunsVQPW::CodiFitxerART(&tpv, focus);
        EXPECT_TRUE(codi.Trobat);
        EXPECT_EQ(codi.Codi, c.Codi);
        EXPECT_EQ(codi.ObreDirecte, c.ObreDirecte);
    }
}

TEST(VQMainClicks, RecipeLinesGiveSectionsOrArticlesByItsBreakdown)
{
    TKDESMF escandall;
    Edit(&escandall, QStringLiteral("Codi"), QStringLiteral("MENU1"));
    tZ72StringGrid* reixa = Reixa(&escandall, QStringLiteral("12"), 0);
    auto* altre = Edit(&escandall, QStringLiteral("Descripcio"), QStringLiteral("Menú"));

    escandall.setProperty("TipusDesglos", QStringLiteral("tdESMFPerSeccio"));
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerSEC(&escandall, reixa).Codi, "12");
    // Focus elsewhere: the composite article of the recipe; in the grid by section: nothing.
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerART(&escandall, altre).Codi, "MENU1");
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerART(&escandall, reixa).Trobat);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerSEC(&escandall, altre).Trobat);

    escandall.setProperty("TipusDesglos", QStringLiteral("tdESMFPerArticle"));
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerART(&escandall, reixa).Codi, "12");
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerSEC(&escandall, reixa).Trobat);
}

TEST(VQMainClicks, PromotionCodeCountsOnlyWhenBoundToTheRightField)
{
    TKDPOMF promocio;
    tZ72Pagecontrol* pagines = Pagines(&promocio);
    pagines->setCurrentIndex(1);
    tZ72Edit* codi = Edit(pagines->widget(1), QStringLiteral("Codigo_Numero"), QStringLiteral("44"),
                          QStringLiteral("O_COD_SEC"));
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerSEC(&promocio, nullptr).Codi, "44");
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerART(&promocio, nullptr).Trobat);
    codi->CampTaula = QStringLiteral("O_COD_ART");
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerART(&promocio, nullptr).Codi, "44");
    EXPECT_EQ(tVQClicksComunsVQPW::CodiFitxerESC(&promocio, nullptr).Codi, "44");
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerSEC(&promocio, nullptr).Trobat);
}

TEST(VQMainClicks, CustomerMovementsWithoutALineCodeColumnGiveNoArticle)
{
    TKDCLMF clients;
    tZ72Pagecontrol* pagines = Pagines(&clients, QStringLiteral("FullMoviments"));
    pagines->setCurrentIndex(0);
    auto* moviments = new tZ72DBGrid(pagines->widget(0));
    moviments->setObjectName(QStringLiteral("GridMovim"));
    moviments->Model()->SetCamps({QStringLiteral("L_FECHA"), QStringLiteral("L_DESCRI")});
    EXPECT_EQ(tVQClicksComunsVQPW::ColumnaCodiLinia(moviments), -1);
    EXPECT_FALSE(tVQClicksComunsVQPW::CodiFitxerART(&clients, nullptr).Trobat);

    moviments->Model()->SetCamps({QStringLiteral("L_FECHA"), QStringLiteral("L_CODIGO"), QStringLiteral("L_CODIGO")});
    EXPECT_EQ(tVQClicksComunsVQPW::ColumnaCodiLinia(moviments), 1);
    EXPECT_EQ(tVQClicksComunsVQPW::ColumnaCodiLinia(nullptr), -1);
}

TEST(VQMainClicks, SaleWindowByTheUsersKind)
{
    struct Cas {
        const char* Tipus;
        tModus Modus;
    };
    const Cas casos[] = {
        {"T", moTactilExecucio},
        {"H", moDispositiuMobilHoritzontalExecucio},
        {"V", moDispositiuMobilVerticalExecucio},
        {"", moNormalExecucio},
        {"K", moNormalExecucio},
        {"t", moNormalExecucio},
        {"TX", moTactilExecucio},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(tVQClicksComunsVQPW::ModusTPVUsuari(QString::fromUtf8(c.Tipus)), c.Modus) << c.Tipus;
    EXPECT_FALSE(tVQClicksComunsVQPW::TancaProgramaDespresMobil(1024));
    EXPECT_TRUE(tVQClicksComunsVQPW::TancaProgramaDespresMobil(800));
    EXPECT_TRUE(tVQClicksComunsVQPW::TancaProgramaDespresMobil(480));
}

TEST(VQMainClicks, ProcessOptionLists)
{
    const tZ72Opcions tancament = tVQClicksComunsVQPW::OpcionsTancamentCaixa();
    EXPECT_FALSE(tancament.fBuscaValorOpcio(QStringLiteral("CaptionVentana")).toString().contains(u'&'));
    EXPECT_TRUE(tancament.ExisteixOpcio(QStringLiteral("TipusTancament")));
    EXPECT_EQ(tancament.fBuscaValorOpcio(QStringLiteral("TipusTancament")).toString(), QString());

    const tZ72Opcions agrupacio = tVQClicksComunsVQPW::OpcionsAgrupacioFacturesSimplificades();
    EXPECT_EQ(agrupacio.fBuscaValorOpcio(QStringLiteral("{ControlAEnfocar}")).toString(), "Serie");
    EXPECT_EQ(agrupacio.fBuscaValorOpcio(QStringLiteral("CaptionVentana")).toString(),
              tancament.fBuscaValorOpcio(QStringLiteral("CaptionVentana")).toString());
}

#include "VQMainClicksTest.moc"
