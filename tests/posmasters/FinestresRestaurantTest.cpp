// The restaurant's windows of payment means, waiters, sections, customers and articles on a
// company of each engine: the card reader offered only with a reader, the waiter's code never
// shown and stored hashed, the sections' kitchen areas, the customers' VAT classes and hidden
// delivery fields, and the record drawn as its touch button.
#include "EmpresaProva.h"
#include "KD.Mestres.Venedors.h"
#include "RespostesMissatges.h"
#include "VQ.Operacions.Mestres.h"
#include "KD.Operacions.MantenimentARTBasic.h"
#include "VQ.Operacions.TPT.Abstracte.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>

using empresaprova::EmpresaProva;

namespace {

class FinestresRestaurant : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glob->SetPrograma(QStringLiteral("QUORVA"));
        glob->SetPrograma2B(QStringLiteral("VQ"));
        CreaVenedorZero();
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA, S_CLAVE) VALUES (0, 'General', 0, 0)");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA, S_CLAVE) VALUES (20, 'Cafés', 2, 0)");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA, S_CLAVE) VALUES (105, 'Carnes', 2, 0)");
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE, S_FAMILIA, S_CLAVE) VALUES (200, 'Vinos', 0, -1)");
        Executa("INSERT INTO KDMCB (M_CODIGO, M_NOMBRE) VALUES ('EF', 'Efectivo')");
        context.EstableixEmpresaActual("2026", "0001");
    }

    // A user setting of the logged-in user, read again into the cache.
    void Usuari(const QString& parAssignacions)
    {
        dal::Connection& comu = context.ConnexioComu();
        ASSERT_TRUE(comu.ExecSQL(QStringLiteral("UPDATE USUARIOS SET ") + parAssignacions + QStringLiteral(" WHERE U_CODIGO='X'")));
        ASSERT_TRUE(comu.Commit());
        ASSERT_TRUE(context.fOmpleValorsTaulaUSU(QStringLiteral("X")));
    }
    void Imatges(bool parActives)
    {
        Executa(parActives ? "UPDATE KDINI SET I_IMAGENES='S'" : "UPDATE KDINI SET I_IMAGENES='N'");
        context.RefrescaValorsTaulaINI();
    }

    template <class F>
    std::unique_ptr<F> Obre(int operacio)
    {
        std::unique_ptr<F> f(new F(nullptr, operacio, tZ72Opcions()));
        f->ExecutaFormCreate();
        f->resize(1024, 720);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        tZ72MissatgeEvent obra(WM_ObraTaules);
        QCoreApplication::sendEvent(f.get(), &obra);
        Processa();
        return f;
    }
    static void Mostra(TZ72MANTRF* f, const QString& codi)
    {
        f->Codi->setFocus();
        f->Codi->setText(codi);
        QTest::keyClick(f->Codi, Qt::Key_Return);
        Processa();
    }
    void Captura(QWidget* f, const QString& nom)
    {
        const QString dir = qEnvironmentVariable("QUORVA_TEST_GRABS", QDir::tempPath());
        f->grab().save(QDir(dir).filePath(nom + QStringLiteral(".png")));
    }
};

// The means' kind is always offered: cash ("E") is the means' own, stored as its letter; the card
// and loyalty kinds come when some user has a reader.
TEST_P(FinestresRestaurant, TheCashKindIsAlwaysOfferedAndTheReaderKindsWithAReader)
{
    {
        auto f = Obre<TVQMCMF>(OperacioMitjansCobrament);
        EXPECT_FALSE(f->ComboLector->isHidden());
        EXPECT_FALSE(f->LComboLector->isHidden());
        EXPECT_EQ(f->ComboLector->count(), 2);
        Mostra(f.get(), QStringLiteral("EF"));
        f->ComboLector->setFocus();
        Processa();
        f->ComboLector->SetValorFitxer(QStringLiteral("E"));
        EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
        EXPECT_EQ(Valor("SELECT M_LECTOR FROM KDMCB WHERE M_CODIGO='EF'").toString(), "E");
    }
    for (const char* columna : {"U_LTC_COD", "U_LTF_COD"}) {
        SCOPED_TRACE(columna);
        Usuari(QStringLiteral("U_LTC_COD=NULL, U_LTF_COD=NULL"));
        Usuari(QLatin1String(columna) + QStringLiteral("='LEC01'"));
        auto f = Obre<TVQMCMF>(OperacioMitjansCobrament);
        EXPECT_FALSE(f->ComboLector->isHidden());
        EXPECT_EQ(f->ComboLector->count(), 4);
        // The reader chosen is stored as its letter.
        Mostra(f.get(), QStringLiteral("EF"));
        f->ComboLector->setFocus();
        Processa();
        f->ComboLector->SetValorFitxer(QStringLiteral("F"));
        EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
        EXPECT_EQ(Valor("SELECT M_LECTOR FROM KDMCB WHERE M_CODIGO='EF'").toString(), "F");
        Captura(f.get(), QStringLiteral("vq-mitjans"));
    }
}

// The waiter's point-of-sale code: typed masked, stored through the waiter-code routine, never
// shown again, and kept when the waiter is saved with the field left empty.
TEST_P(FinestresRestaurant, AWaitersCodeIsStoredHashedAndKeptWhenLeftEmpty)
{
    Executa("INSERT INTO KDVEN (V_NUMERO, V_NOMBRE) VALUES (5, 'Ana')");
    auto f = Obre<TVQVNMF>(OperacioVenedors);
    EXPECT_EQ(f->PSW_TPV->echoMode(), QLineEdit::Password);
    for (const char* nom : {"RET_IRPF", "ALMACEN", "RUTA_ENV"})
        EXPECT_TRUE(f->findChild<QWidget*>(QLatin1String(nom))->isHidden()) << nom;
    Mostra(f.get(), QStringLiteral("5"));
    f->NOM_TPV->setFocus();
    Processa();
    f->NOM_TPV->setText(QStringLiteral("ANITA"));
    f->PSW_TPV->setText(QStringLiteral("1234"));
    f->REC_TPV->SetChecked(true);
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    const QString desat = Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=5").toString();
    EXPECT_NE(desat.trimmed(), "1234");
    EXPECT_TRUE(VerificaCodiCambrer(Empresa(), 5, QStringLiteral("1234")));
    EXPECT_EQ(Valor("SELECT V_NOM_TPV FROM KDVEN WHERE V_NUMERO=5").toString().trimmed(), "ANITA");
    EXPECT_EQ(Valor("SELECT V_REC_TPV FROM KDVEN WHERE V_NUMERO=5").toString(), "S");

    // Shown again: the code's field is empty; another change leaves the code as it was.
    f.reset();
    f = Obre<TVQVNMF>(OperacioVenedors);
    Mostra(f.get(), QStringLiteral("5"));
    EXPECT_TRUE(f->PSW_TPV->text().isEmpty());
    f->Descrip->setFocus();
    Processa();
    f->Descrip->setText(QStringLiteral("Ana María"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
    EXPECT_EQ(Valor("SELECT V_PSW_TPV FROM KDVEN WHERE V_NUMERO=5").toString(), desat);
    EXPECT_TRUE(VerificaCodiCambrer(Empresa(), 5, QStringLiteral("1234")));
    Captura(f.get(), QStringLiteral("vq-cambrers"));
}

TEST(LlistesFamilies, ItemsAndTheirNumbers)
{
    EXPECT_EQ(LlistaFamiliesSeccio(20), tVQLlistaFamilies::SeccionsMenors);
    EXPECT_EQ(LlistaFamiliesSeccio(100), tVQLlistaFamilies::SeccionsCuina);
    const QStringList cuina = ElementsLlistaFamilies(tVQLlistaFamilies::SeccionsCuina);
    const QStringList menors = ElementsLlistaFamilies(tVQLlistaFamilies::SeccionsMenors);
    ASSERT_EQ(cuina.size(), 7);
    ASSERT_EQ(menors.size(), 3);
    EXPECT_TRUE(cuina.first().startsWith(QStringLiteral("0. ")));
    EXPECT_TRUE(menors.first().startsWith(QStringLiteral("7. ")));
    EXPECT_TRUE(menors.last().startsWith(QStringLiteral("9. ")));
    // The article shows the position and the area's name: text 55802 at 100 or more, 55809 below.
    EXPECT_EQ(TextFamiliaSeccio(105, 2), QStringLiteral("2. ") + TextIdiomaOReserva(55802, QString()));
    EXPECT_EQ(TextFamiliaSeccio(20, 2), QStringLiteral("2. ") + TextIdiomaOReserva(55809, QString()));
}

// The kitchen area follows the section's number: section 20 shows the three areas numbered from
// 7, section 105 the seven from 0; the area stored is its position in the list.
TEST_P(FinestresRestaurant, TheSectionsKitchenAreaFollowsItsNumberAndIsStoredAsAPosition)
{
    RespostesMissatges respostes({}, QStringLiteral("Aceptar"));
    {
        auto f = Obre<TVQSEMF>(OperacioSeccions);
        EXPECT_FALSE(f->Familia->isHidden());
        EXPECT_TRUE(f->findChild<QWidget*>(QStringLiteral("NumDep"))->isHidden());
        EXPECT_TRUE(f->findChild<QWidget*>(QStringLiteral("FOC_CAN"))->isHidden());
        Mostra(f.get(), QStringLiteral("20"));
        EXPECT_EQ(f->LlistaCarregada(), tVQLlistaFamilies::SeccionsMenors);
        EXPECT_EQ(f->Familia->currentIndex(), 2);
        EXPECT_TRUE(f->Familia->currentText().startsWith(QStringLiteral("9. ")));
    }
    {
        // Another section's number: the list of that number.
        auto f = Obre<TVQSEMF>(OperacioSeccions);
        Mostra(f.get(), QStringLiteral("105"));
        EXPECT_EQ(f->LlistaCarregada(), tVQLlistaFamilies::SeccionsCuina);
        EXPECT_EQ(f->Familia->currentIndex(), 2);
        EXPECT_TRUE(f->Familia->currentText().startsWith(QStringLiteral("2. ")));
        f->Familia->setFocus();
        Processa();
        f->Familia->setCurrentIndex(4);
        EXPECT_EQ(f->GravaModificacions(false, false), mrYes) << respostes.Textos.join(" | ").toStdString();
        EXPECT_EQ(Valor("SELECT S_FAMILIA FROM KDSEC WHERE S_NUMERO=105").toInt(), 4);
    }
    // A new section is created with its name and its area's list.
    auto f = Obre<TVQSEMF>(OperacioSeccions);
    Mostra(f.get(), QStringLiteral("110"));
    EXPECT_EQ(f->LlistaCarregada(), tVQLlistaFamilies::SeccionsCuina);
    f->Descrip->setFocus();
    Processa();
    f->Descrip->setText(QStringLiteral("Pescados"));
    EXPECT_EQ(f->GravaModificacions(false, false), mrYes) << respostes.Textos.join(" | ").toStdString();
    EXPECT_EQ(Valor("SELECT S_NOMBRE FROM KDSEC WHERE S_NUMERO=110").toString().trimmed(), "Pescados");
    EXPECT_EQ(Valor("SELECT S_FAMILIA FROM KDSEC WHERE S_NUMERO=110").toInt(), 0);
    Captura(f.get(), QStringLiteral("vq-seccions"));
}

TEST_P(FinestresRestaurant, CustomersKeepTheRestaurantsVatClassesAndNoDeliveryFields)
{
    auto f = Obre<TVQCLMF>(OperacioClients);
    auto* iva = f->findChild<tZ72ComboBox*>(QStringLiteral("COMBOCLIVA"));
    ASSERT_NE(iva, nullptr);
    ASSERT_EQ(iva->count(), 3);
    // Each item shows the class it stores.
    const QStringList classes{QStringLiteral("E"), QStringLiteral("G"), QStringLiteral("D")};
    for (int i = 0; i < 3; ++i) {
        iva->setCurrentIndex(i);
        EXPECT_EQ(iva->ValorFitxer(), classes.at(i));
        EXPECT_TRUE(iva->itemText(i).startsWith(classes.at(i) + QLatin1Char('.')));
    }
    for (const char* nom : {"Nom_envio", "DomiciliEnvio", "LocalitatEnvio", "ALBVALORADO", "ALMACEN", "Ruta", "Ports"})
        EXPECT_TRUE(f->findChild<QWidget*>(QLatin1String(nom))->isHidden()) << nom;
    EXPECT_EQ(f->findChild<tZ72Label*>(QStringLiteral("LNUM_VEN"))->Caption(), TextIdiomaOReserva(32222, QStringLiteral("Camarero")));
    Captura(f.get(), QStringLiteral("vq-clients"));
}

TEST(PrevisualitzacioTPT, CaptionAndWhetherTheTouchScreenShowsTheRecord)
{
    tVQPrevisualitzacioTPT article(tVQFitxerBotoTPT::Articles);
    article.fCodi = QStringLiteral("A1");
    EXPECT_EQ(article.Caption(), "A1");
    article.fDescripcio = QStringLiteral("ENTRECOT");
    EXPECT_EQ(article.Caption(), "ENTRECOT");
    article.fDescripcio2 = QStringLiteral("Entrecot");
    EXPECT_EQ(article.Caption(), "Entrecot");
    tVQPrevisualitzacioTPT venedor(tVQFitxerBotoTPT::Venedors);
    venedor.fDescripcio2 = QStringLiteral("ignored");
    venedor.fCodi = QStringLiteral("3");
    EXPECT_EQ(venedor.Caption(), "3");

    struct Cas {
        tVQFitxerBotoTPT fitxer;
        QString codi;
        int clau, seccio, clauSeccio;
        bool restaurant, mostra;
    };
    const Cas casos[] = {
        {tVQFitxerBotoTPT::Venedors, "3", 0, 0, 0, true, true},
        {tVQFitxerBotoTPT::Venedors, "3", -1, 0, 0, true, false},
        {tVQFitxerBotoTPT::Seccions, "105", 0, 0, 0, true, true},
        {tVQFitxerBotoTPT::Seccions, "20", 0, 0, 0, true, false},
        {tVQFitxerBotoTPT::Seccions, "20", 0, 0, 0, false, true},
        {tVQFitxerBotoTPT::Articles, "A1", 0, 105, 0, true, true},
        {tVQFitxerBotoTPT::Articles, "A1", 0, 0, 0, true, false},
        {tVQFitxerBotoTPT::Articles, "A1", 0, 20, 0, true, false},
        {tVQFitxerBotoTPT::Articles, "A1", 0, 105, -1, true, false},
        {tVQFitxerBotoTPT::Articles, "A1", -1, 105, 0, true, false},
    };
    for (const Cas& c : casos) {
        tVQPrevisualitzacioTPT p(c.fitxer);
        p.fCodi = c.codi;
        p.fClauSeleccio = c.clau;
        p.fSeccio = c.seccio;
        EXPECT_EQ(p.EsMostraAlTPT(c.restaurant, c.clauSeccio), c.mostra) << c.codi.toStdString() << " " << c.seccio;
    }
}

// A section of the touch screen is drawn as its button: framed, of one button's size, with its
// caption; with pictures off, for a user without a point of sale or for a section below 100
// the panel stays hidden.
TEST_P(FinestresRestaurant, TheRecordIsDrawnAsItsTouchButton)
{
    Imatges(true);
    Usuari(QStringLiteral("U_TIPTPV='T'"));
    auto f = Obre<TVQSEMF>(OperacioSeccions);
    Mostra(f.get(), QStringLiteral("105"));
    ASSERT_FALSE(f->PanellImatgeFitxa->isHidden());
    const QImage boto = f->ImatgeFitxa->pixmap().toImage();
    ASSERT_FALSE(boto.isNull());
    tTPTDatosConfiguracion configuracio;
    const QSize pantalla = TVQTPTA::MidaPantallaTPT();
    configuracio.LlegeixConfiguracio(QStringLiteral("X"), moTactilExecucio, pantalla.width(), pantalla.height());
    EXPECT_EQ(boto.size(), MidaBotoPanellTPT(configuracio.DatosPanelSecciones()));
    EXPECT_EQ(f->PanellImatgeFitxa->size(), boto.size());
    // The frame is black all round.
    for (const QPoint& p : {QPoint(0, 0), QPoint(boto.width() - 1, boto.height() - 1), QPoint(boto.width() / 2, 0)})
        EXPECT_EQ(QColor(boto.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
    // The caption is drawn: the inside holds more than one colour.
    QSet<QRgb> colors;
    for (int y = 2; y < boto.height() - 2; ++y)
        for (int x = 2; x < boto.width() - 2; ++x)
            colors.insert(boto.pixel(x, y));
    EXPECT_GT(colors.size(), 1);
    Captura(f.get(), QStringLiteral("vq-seccio-boto"));

    // The typed name is drawn at once while the record is being changed.
    f->Descrip->setFocus();
    Processa();
    const QImage abans = f->ImatgeFitxa->pixmap().toImage();
    f->Descrip->setText(QStringLiteral("Carnes a la brasa y otras cosas"));
    QTest::keyClick(f->Descrip, Qt::Key_Tab);
    Processa();
    EXPECT_NE(f->ImatgeFitxa->pixmap().toImage(), abans);

    struct Cas {
        const char* nom;
        const char* seccio;
        bool imatges;
        const char* tipus;
    };
    const Cas casos[] = {
        {"a section below 100", "20", true, "T"},
        {"a section not on the touch screen", "200", true, "T"},
        {"pictures off", "105", false, "T"},
        {"a user without a point of sale", "105", true, "N"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Imatges(c.imatges);
        Usuari(QStringLiteral("U_TIPTPV='") + QLatin1String(c.tipus) + QStringLiteral("'"));
        auto g = Obre<TVQSEMF>(OperacioSeccions);
        Mostra(g.get(), QLatin1String(c.seccio));
        EXPECT_TRUE(g->PanellImatgeFitxa->isHidden());
    }
}

// The article shows its section's kitchen area beside its VAT band, which is typed here (it is
// the VAT of the article's sales); with a surcharge typed by hand the band shows alone.
TEST_P(FinestresRestaurant, TheArticleShowsItsSectionsKitchenArea)
{
    Executa("INSERT INTO KDART (A_CODIGO, A_DESCRIP, A_SECCION, A_TIPO_IVA) VALUES ('A1', 'ENTRECOT', 105, 1)");
    for (const QSize mida : {QSize(1024, 768), QSize(1366, 768)}) {
        auto f = Obre<TVQARMF>(OperacioArticles);
        f->resize(mida);
        Processa();
        Mostra(f.get(), QStringLiteral("A1"));
        EXPECT_FALSE(f->DFamilia->isHidden());
        EXPECT_FALSE(f->TIPO_IVA->isHidden());
        EXPECT_FALSE(f->LTIPO_IVA->isHidden());
        // Side by side in the band's row, short of the prices frame.
        EXPECT_LT(f->TIPO_IVA->geometry().right(), f->LFamilia->x());
        EXPECT_LT(f->LFamilia->geometry().right(), f->DFamilia->x());
        EXPECT_LT(f->DFamilia->geometry().right(), f->MarcPreus->x());
        EXPECT_EQ(f->DFamilia->Caption(), TextFamiliaSeccio(105, 2));
        Captura(f.get(), QStringLiteral("vq-articles-%1x%2").arg(mida.width()).arg(mida.height()));
    }
    {
        // The band chosen is the article's.
        auto f = Obre<TVQARMF>(OperacioArticles);
        Mostra(f.get(), QStringLiteral("A1"));
        f->TIPO_IVA->setFocus();
        Processa();
        ASSERT_TRUE(f->TIPO_IVA->isEnabled());
        f->TIPO_IVA->SetValorFitxer(QStringLiteral("2"));
        EXPECT_EQ(f->GravaModificacions(false, false), mrYes);
        EXPECT_EQ(Valor("SELECT A_TIPO_IVA FROM KDART WHERE A_CODIGO='A1'").toInt(), 2);
    }
    Executa("UPDATE KDINI SET I_REC_FACT='m'");
    context.RefrescaValorsTaulaINI();
    auto f = Obre<TVQARMF>(OperacioArticles);
    Mostra(f.get(), QStringLiteral("A1"));
    EXPECT_TRUE(f->DFamilia->isHidden());
    EXPECT_FALSE(f->TIPO_IVA->isHidden());
}

}  // namespace

EMPRESA_PROVA_MOTORS(FinestresRestaurant);
