// The attachments window on a real company: adding through the file and properties dialogs,
// opening with the desktop (a stand-in "xdg-open" records what it is given), the card picture,
// renaming and deleting, and the refresh the record window receives.
#include "EmpresaProva.h"
#include "EsperaEvents.h"
#include "RespostesMissatges.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.Annexos.h"
#include "Z72.Correu.FinestraAnnexes.h"
#include "Z72.Correu.Signatura.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using empresaprova::EmpresaProva;

namespace {

// Answers the modal windows that open, in order: each step names the window's object name and
// what to do in it.
class Guio {
public:
    // Finestra is compared with the object name of the open window, and Accio receives that window
    // and has to close it so that the code under test can go on.
    struct Pas {
        QString Finestra;
        std::function<void(QWidget*)> Accio;
    };
    // The script must exist before the call that opens the dialog, because that call blocks until
    // the dialog closes. The timer keeps firing inside the dialog's own event loop, and there the
    // step is run.
    explicit Guio(QList<Pas> parPassos) : fPassos(std::move(parPassos))
    {
        fTimer.setInterval(10);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // A window that has already been answered is skipped, so one dialog cannot use up two
            // steps. A modal window with another name is left alone and the step keeps waiting for
            // its own.
            if (!w || !w->isVisible() || w == fDarrer || fPassos.isEmpty() || w->objectName() != fPassos.first().Finestra)
                return;
            // The window is noted and the step removed before the action runs. An action may
            // process events, as the wait in TriaFitxer does, and the timer would otherwise start
            // the same step again from inside it.
            fDarrer = w;
            const Pas p = fPassos.takeFirst();
            p.Accio(w);
        });
        fTimer.start();
    }
    // True once the last step has been taken from the list. A dialog that never opened leaves its
    // step behind, and the tests check this after the call.
    bool Fet() const { return fPassos.isEmpty(); }

private:
    QList<Pas> fPassos;
    QTimer fTimer;
    // The guarded pointer becomes null when the dialog is destroyed. A second dialog that happens
    // to get the same address is then still seen as new, which matters when the properties dialog
    // opens twice in a row.
    QPointer<QWidget> fDarrer;
};

Guio::Pas TriaFitxer(const QString& parFitxer)
{
    return {QStringLiteral("DialegFitxerAnnex"), [parFitxer](QWidget* w) {
                auto* d = static_cast<QFileDialog*>(w);
                // Once the dialog is active its name field has the focus, and selectFile leaves a
                // focused field alone: the whole path is typed into it, as a user does. The field is
                // given the focus first, so the step does the same whether the dialog was activated
                // before it or not.
                auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!nom) {
                    ADD_FAILURE() << "the dialog has no name field";
                    d->reject();
                    return;
                }
                nom->setFocus();
                d->selectFile(parFitxer);
                nom->setText(parFitxer);
                // The dialog may need some turns of the event loop to take in the typed path, so
                // this waits for up to 5 seconds until the path is among the selected files.
                EXPECT_TRUE(testsupport::Espera([d, parFitxer] { return d->selectedFiles().contains(parFitxer); }, 5000))
                    << "the dialog did not take the file";
                // QFileDialog declares done as protected, so the call goes through QDialog, where
                // it is public. It closes the dialog directly, without the handling of the typed
                // name that accept would start.
                static_cast<QDialog*>(d)->done(QDialog::Accepted);
            }};
}

// Builds the step that answers the properties dialog. A null name keeps the one the dialog
// proposes, while an empty but non-null one would be set. The lambda copies its values because it
// runs long after this function has returned.
Guio::Pas Propietats(const QString& parNom, bool parCompartida, bool parAccepta = true)
{
    return {QStringLiteral("Z72FinestraAnnexesPropietats"), [=](QWidget* w) {
                auto* d = static_cast<TZ72FinestraAnnexesPropietats*>(w);
                if (!parNom.isNull())
                    d->SetNom(parNom);
                d->SetCompartidaEmpreses(parCompartida);
                if (parAccepta)
                    static_cast<QDialog*>(d)->done(QDialog::Accepted);
                else
                    d->reject();
            }};
}

// Counts the refresh events a record window would receive.
class Receptor : public QWidget {
public:
    int Refrescos = 0;

protected:
    bool event(QEvent* e) override
    {
        // The program's message number is carried as a Qt event type, offset from QEvent::User.
        // The event is only counted and still goes on to QWidget.
        if (int(e->type()) == int(QEvent::User) + WM_RefrescaImatgeFitxa)
            ++Refrescos;
        return QWidget::event(e);
    }
};

class FinestraAnnexes : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        ASSERT_TRUE(context.ObraBDTextesiAnnexes());
        // Rows left in this table by an earlier test would upset the row counts below.
        context.ConnexioTextesiAnnexes().ExecSQL(QStringLiteral("DELETE FROM ANEXOS"));
        ASSERT_TRUE(fitxers.isValid());
    }
    QString Fitxer(const QString& nom, const QByteArray& dades)
    {
        const QString f = QDir(fitxers.path()).filePath(nom);
        QFile x(f);
        EXPECT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(dades);
        return f;
    }
    // A small picture of one colour. PNG loses nothing, so a test can tell which attachment it got
    // back by reading a single pixel.
    static QByteArray Png(const QColor& c)
    {
        QImage i(20, 10, QImage::Format_RGB32);
        i.fill(c);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        i.save(&buf, "PNG");
        return b;
    }
    // Finds a row by the name shown in the grid, or gives -1. The tests ask again after each
    // change instead of keeping a row number, since a reload can move or hide rows.
    static int Fila(tZ72FinestraAnnexes& w, const QString& nom)
    {
        for (int i = 0; i < w.Reixa->rowCount(); ++i)
            if (w.Reixa->item(i, tZ72FinestraAnnexes::ColNom)->text() == nom)
                return i;
        return -1;
    }
    // A missing row or cell gives a text of its own and not an empty one. Otherwise a check that a
    // mark is absent would also pass when the whole row had disappeared.
    static QString Cella(tZ72FinestraAnnexes& w, int fila, int col)
    {
        return fila >= 0 && w.Reixa->item(fila, col) ? w.Reixa->item(fila, col)->text() : QString("<no row>");
    }
    QTemporaryDir fitxers;
};

TEST_P(FinestraAnnexes, AddMarkRenameAndDelete)
{
    // Declared before the window that is given its address, so it outlives that window.
    Receptor registre;
    tZ72FinestraAnnexes w(&registre, context, "KDART", "A1", true, true);
    EXPECT_EQ(w.Reixa->rowCount(), 0);
    const QString foto = Fitxer("foto.png", Png(Qt::red));
    {
        // A picture through the file and properties dialogs, shared as proposed.
        RespostesMissatges respostes({}, "Aceptar");
        // The steps follow the order in which the two dialogs open. The null name leaves the
        // proposal in place, which is "foto", the file's name without its extension.
        Guio g({TriaFitxer(foto), Propietats(QString(), true)});
        w.BotoINSClick();
        EXPECT_TRUE(g.Fet());
        EXPECT_EQ(respostes.Textos, QStringList());
    }
    // A PDF for this company only and a second picture, added beside it.
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDART", "A1", "%PDF-1.4 carta", QDateTime::currentDateTime(), "", "pdf",
                              "CARTA"));
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDART", "A1", Png(Qt::blue), QDateTime::currentDateTime(), "", "png",
                              "segona"));
    // The two rows above went straight into the database, so the grid does not show them until it
    // is loaded again.
    w.CarregaAnnexes();
    ASSERT_EQ(w.Reixa->rowCount(), 3);
    // The first picture became the card picture; the others did not.
    EXPECT_EQ(Cella(w, Fila(w, "foto"), tZ72FinestraAnnexes::ColFitxa), "*");
    EXPECT_EQ(Cella(w, Fila(w, "foto"), tZ72FinestraAnnexes::ColCompartida), "S");
    EXPECT_EQ(Cella(w, Fila(w, "CARTA"), tZ72FinestraAnnexes::ColFitxa), "");
    EXPECT_EQ(Cella(w, Fila(w, "CARTA"), tZ72FinestraAnnexes::ColCompartida), "");
    EXPECT_EQ(Cella(w, Fila(w, "segona"), tZ72FinestraAnnexes::ColFitxa), "");
    // Lets any refresh still waiting in the event queue arrive before the count. One is expected:
    // the added picture became the card picture, while the direct inserts and the reload should
    // send nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(registre.Refrescos, 1);
    bool annexes = false;
    QImage img;
    EXPECT_TRUE(ObteImatgeFitxaAnnex(context, "KDART", "A1", &img, annexes));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));

    // Marking the company picture: the company mark wins over the shared one.
    w.Reixa->setCurrentCell(Fila(w, "segona"), 0);
    EXPECT_TRUE(w.BotoImatgeFitxa->isEnabled());
    // The same call marks and unmarks. Here it sets the mark on the company's blue picture, and
    // further down a second call on the same row takes it off again.
    w.CanviaImatgeFitxa(Fila(w, "segona"));
    EXPECT_EQ(Cella(w, Fila(w, "segona"), tZ72FinestraAnnexes::ColFitxa), "*");
    EXPECT_EQ(Fila(w, "foto"), -1);  // a shared marked row hides behind the company one
    EXPECT_TRUE(ObteImatgeFitxaAnnex(context, "KDART", "A1", &img, annexes));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::blue));
    // The PDF cannot be the card picture.
    w.Reixa->setCurrentCell(Fila(w, "CARTA"), 0);
    EXPECT_FALSE(w.BotoImatgeFitxa->isEnabled());
    // Called directly, past the disabled button, to show that the method itself also refuses a
    // PDF.
    w.CanviaImatgeFitxa(Fila(w, "CARTA"));
    EXPECT_EQ(Cella(w, Fila(w, "CARTA"), tZ72FinestraAnnexes::ColFitxa), "");
    // Unmarking it shows the shared picture again.
    w.CanviaImatgeFitxa(Fila(w, "segona"));
    EXPECT_EQ(Cella(w, Fila(w, "foto"), tZ72FinestraAnnexes::ColFitxa), "*");

    // Renaming; a name that exists is refused and the dialog comes back.
    w.Reixa->setCurrentCell(Fila(w, "CARTA"), 0);
    {
        RespostesMissatges respostes({"Aceptar"});
        // The first answer uses a name that already exists, which brings up the one message
        // counted below. The second answer goes to the dialog when it returns.
        Guio g({Propietats("segona", false), Propietats("CONTRATO", false)});
        w.Boto2LinBClick();
        EXPECT_TRUE(g.Fet());
        EXPECT_EQ(respostes.Textos.size(), 1);
    }
    EXPECT_EQ(Fila(w, "CARTA"), -1);
    ASSERT_GE(Fila(w, "CONTRATO"), 0);
    QByteArray llegit;
    QBuffer b(&llegit);
    b.open(QIODevice::WriteOnly);
    // Read back from the database under the new name, which shows that the rename kept the content
    // as it was.
    EXPECT_TRUE(ExtreuAnnex(Empresa(), "KDANX", "KDART", b, "CONTRATO", "A1"));
    EXPECT_EQ(llegit, "%PDF-1.4 carta");

    // Deleting asks first; No keeps it, Yes deletes it.
    w.Reixa->setCurrentCell(Fila(w, "CONTRATO"), 0);
    {
        // The answers are used in order, one for each question, so the first click keeps the row
        // and the second removes it.
        RespostesMissatges respostes({"No", "Si"});
        w.BotoSUPClick();
        EXPECT_GE(Fila(w, "CONTRATO"), 0);
        w.BotoSUPClick();
        EXPECT_EQ(Fila(w, "CONTRATO"), -1);
        EXPECT_TRUE(respostes.Respostos());
    }
    EXPECT_EQ(w.Reixa->rowCount(), 2);
}

TEST_P(FinestraAnnexes, OpensOnlyDocumentsAndPicturesFromAnOwnerOnlyFolder)
{
    // A stand-in for the desktop opener that records its argument.
    const QString registre = QDir(fitxers.path()).filePath("obert.txt");
    const QString bin = QDir(fitxers.path()).filePath("bin");
    QDir().mkpath(bin);
    const QString stub = QDir(bin).filePath("xdg-open");
    {
        QFile s(stub);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // The script appends its first argument as one line to the record file. Only %1 is
        // replaced by arg; the %s stays for the shell's printf.
        s.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(registre).toUtf8());
    }
    QFile::setPermissions(stub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old path, so its xdg-open is found before the one installed
    // on the system.
    qputenv("PATH", bin.toUtf8() + ':' + path);
    // The destructor puts the old path back even when an ASSERT leaves the test early, so later
    // tests in the same process are not affected.
    struct Restaura {
        QByteArray p;
        ~Restaura() { qputenv("PATH", p); }
    } restaura{path};

    const QDateTime ara = QDateTime::currentDateTime();
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDCLI", "7", "%PDF-1.4 factura", ara, "", "pdf", "FACTURA"));
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDCLI", "7", "#!/bin/sh\nrm -rf ~\n", ara, "", "sh", "SCRIPT"));
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow,
    // and the E of ELF is one. The given length covers the 6 bytes. This row has no extension, so
    // nothing but its content tells what it is.
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDCLI", "7", QByteArray("\x7f" "ELF\x02\x01", 6), ara, "", "", "PROGRAMA"));
    // Declared outside the block so that the folder can still be checked after the window has been
    // destroyed.
    QString carpeta;
    {
        tZ72FinestraAnnexes w(nullptr, context, "KDCLI", "7", true, true);
        ASSERT_EQ(w.Reixa->rowCount(), 3);
        for (const char* nom : {"SCRIPT", "PROGRAMA"}) {
            w.Reixa->setCurrentCell(Fila(w, nom), 0);
            EXPECT_FALSE(w.BotoObrir->isEnabled()) << nom;
            EXPECT_TRUE(w.BotoExportar->isEnabled()) << nom;  // they can still be saved
            RespostesMissatges respostes({"Aceptar"});
            // The handler is called although its button is disabled, and it must refuse by itself,
            // with one message for each attachment.
            w.BotoINTClick();
            EXPECT_EQ(respostes.Textos.size(), 1) << nom;
        }
        w.Reixa->setCurrentCell(Fila(w, "FACTURA"), 0);
        EXPECT_TRUE(w.BotoObrir->isEnabled());
        w.BotoINTClick();
        carpeta = w.CarpetaTemporal();
        ASSERT_FALSE(carpeta.isEmpty());
        // The mask keeps the six permission bits of group and others; none of them may be set on
        // the folder.
        EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                                      QFileDevice::WriteGroup | QFileDevice::WriteOther |
                                                      QFileDevice::ExeGroup | QFileDevice::ExeOther),
                  QFileDevice::Permissions());
        QFile r(registre);
        // The opener is a separate process and may write its record a little later. This polls up
        // to 200 times at 10 ms, about 2 seconds, with a new QFileInfo each time so that no
        // remembered size is used.
        for (int i = 0; i < 200 && !QFileInfo(registre).size(); ++i)
            QThread::msleep(10);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        const QStringList oberts = QString::fromUtf8(r.readAll()).split('\n', Qt::SkipEmptyParts);
        // A single line means that the script and the program above never reached the opener.
        ASSERT_EQ(oberts.size(), 1);
        EXPECT_TRUE(oberts[0].startsWith(carpeta));
        EXPECT_TRUE(oberts[0].endsWith(".pdf"));
        QFile copia(oberts[0]);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
        EXPECT_EQ(copia.readAll(), "%PDF-1.4 factura");
    }
    // The copies go with the window.
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

TEST_P(FinestraAnnexes, DamagedAttachmentIsNeitherOpenedNorExported)
{
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDART", "A9", "%PDF-1.4 llarg llarg llarg", QDateTime::currentDateTime(),
                              "", "pdf", "DANYAT"));
    // Replaces the stored data with the first 10 bytes of a compressed attachment. The row still
    // looks normal in the grid, and the damage only shows when the content is unpacked.
    Executa("UPDATE KDANX SET X_ANEXO=:X WHERE X_CODIGO='A9'", {{"X", ComprimeixAnnex("%PDF-1.4 llarg llarg").left(10)}});
    tZ72FinestraAnnexes w(nullptr, context, "KDART", "A9", true, true);
    w.Reixa->setCurrentCell(0, 0);
    const QString desti = QDir(fitxers.path()).filePath("exportat.pdf");
    RespostesMissatges respostes({"Aceptar"});
    Guio g({{QStringLiteral("DialegExportaAnnex"), [desti](QWidget* d) {
                 static_cast<QFileDialog*>(d)->selectFile(desti);
                 static_cast<QDialog*>(d)->done(QDialog::Accepted);
             }}});
    w.BotoF4Click();
    EXPECT_TRUE(g.Fet());
    EXPECT_EQ(respostes.Textos.size(), 1);
    // The failed export must not leave a partial file under the chosen name either.
    EXPECT_FALSE(QFileInfo::exists(desti));
}

TEST_P(FinestraAnnexes, FixedColourReplacesTheCardPicture)
{
    // The "S" stores this picture as the card picture from the start; the rows inserted with an
    // empty value in the first test carry no mark.
    ASSERT_TRUE(InsereixAnnex(Empresa(), "KDANX", "KDART", "B1", Png(Qt::red), QDateTime::currentDateTime(), "S", "png",
                              "FOTO"));
    Receptor registre;
    tZ72FinestraAnnexes w(&registre, context, "KDART", "B1", true, true);
    RespostesMissatges respostes({}, "Aceptar");
    Guio g({{QStringLiteral("Z72FinestraAnnexesColorFixe"), [](QWidget* d) {
                 auto* c = static_cast<TZ72FinestraAnnexesColorFixe*>(d);
                 c->SetColors(QColor(0, 128, 255), Qt::white);
                 c->NomesEmpresa->setChecked(true);
                 c->accept();
             }}});
    w.Boto2LinCClick();
    EXPECT_TRUE(g.Fet());
    EXPECT_EQ(respostes.Textos, QStringList());
    // The colour is a row of its own beside the picture. The picture is kept and only loses its
    // mark.
    ASSERT_EQ(w.Reixa->rowCount(), 2);
    EXPECT_TRUE(w.EsFilaColor(0));
    EXPECT_EQ(Cella(w, Fila(w, "FOTO"), tZ72FinestraAnnexes::ColFitxa), "");
    bool annexes = false;
    QColor fons, text;
    // No image is asked for, so the null pointer is passed. The colours come back through fons and
    // text.
    EXPECT_EQ(BuscaAnnexFitxa(context, "KDART", "B1", nullptr, annexes, fons, text, 0), 0);
    EXPECT_EQ(fons, QColor(0, 128, 255));
    EXPECT_EQ(text, QColor(Qt::white));
    QCoreApplication::processEvents();
    EXPECT_EQ(registre.Refrescos, 1);
}

EMPRESA_PROVA_MOTORS(FinestraAnnexes);

}  // namespace

namespace {

// The certificate choice the signing tool's pairing asks for: the names in a combo, the index
// chosen, -1 when cancelled.
TEST(DialegCertificat, AnswersTheChosenIndexOrNone)
{
    InstallaAnnexos();
    ASSERT_TRUE(bool(tZ72Autofirma::OnTriaCertificat));
    // Each case holds the index to pick, whether the dialog is accepted, and the expected answer.
    // The last one picks index 1 and then cancels, so the answer must be -1 and not the index left
    // in the combo.
    for (const auto& [tria, accepta, esperat] : {std::tuple{1, true, 1}, std::tuple{0, true, 0}, std::tuple{1, false, -1}}) {
        QStringList vistos;
        // The loop's structured bindings are copied under their own names, because before C++20 a
        // lambda cannot capture them directly.
        Guio g({{QStringLiteral("Z72DialegSeleccionaCertificat"), [&, tria = tria, accepta = accepta](QWidget* w) {
                     auto* c = w->findChild<QComboBox*>(QStringLiteral("Certificado"));
                     // If the combo is not found the loop does not run, vistos stays empty and the
                     // comparison of names fails, with no null pointer used.
                     for (int i = 0; c && i < c->count(); ++i)
                         vistos << c->itemText(i);
                     if (c)
                         c->setCurrentIndex(tria);
                     accepta ? static_cast<QDialog*>(w)->accept() : static_cast<QDialog*>(w)->reject();
                 }}});
        EXPECT_EQ(tZ72Autofirma::OnTriaCertificat(QStringLiteral("Firma"), {QStringLiteral("ANA"), QStringLiteral("BEA")}),
                  esperat);
        EXPECT_TRUE(g.Fet());
        EXPECT_EQ(vistos, (QStringList{"ANA", "BEA"}));
    }
}

}  // namespace
