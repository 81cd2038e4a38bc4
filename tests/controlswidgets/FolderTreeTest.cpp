/*
 * Exercises the folder tree widget against an invented mount table and real folders in a temporary
 * directory, so that what the tree shows can be compared with what is on disk. Apart from the case
 * on the permission helpers, a test first opens a path or shows the widget, since that builds the
 * nodes which the lookup helpers then walk: desktop, equipment node, drives, folders. Folders are
 * read lazily, and many checks turn on the node key, where a leading asterisk marks a listing
 * still to be completed. The fixture replaces process-wide state (HOME, the CD environment, the
 * loaded texts) and puts it back after each test.
 */
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.TreeCarpetes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives the permission bits alone: the mask 07777 drops the file type that st_mode also carries,
// so a folder compares equal to 0770 and not to 040770. A path that cannot be read gives 0, which
// differs from every mode expected here.
mode_t permisos(const QString& cami)
{
    struct stat st {};
    if (::stat(QFile::encodeName(cami).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Lists direct children only, in tree order, so comparisons check sorting as well as content. A
// null node gives an empty list, and a failed lookup then shows up as a mismatch instead of a
// crash.
QStringList captions(const QTreeWidgetItem* node)
{
    QStringList l;
    for (int i = 0; node && i < node->childCount(); ++i)
        l << node->child(i)->text(0);
    return l;
}

// Sets the umask for the life of the object.
class AmbUmask {
public:
    // umask() returns the mask it replaces, so one call both sets the new value and saves the old
    // one. The mask belongs to the whole process, and restoring it in the destructor also covers a
    // test that leaves early through an ASSERT.
    explicit AmbUmask(mode_t m) : fAbans(::umask(m)) {}
    ~AmbUmask() { ::umask(fAbans); }

private:
    mode_t fAbans;
};

// A disk mounted on a temporary folder ("disc") that holds A/{A2,A3/deep,B}, C and a hidden
// folder, a second disk whose mount point is gone, and the texts the tree shows.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fDisc = fDir.filePath(QStringLiteral("disc"));
        // mkpath creates the missing parents too, so "A/A3/deep" also makes A3. A2 and B stay
        // empty while A3 has a subfolder, a difference the expansion indicators are checked for.
        for (const char* c : {"A/A2", "A/A3/deep", "A/B", "C", ".ocult"})
            QDir().mkpath(fDisc + QLatin1Char('/') + QLatin1String(c));
        fTaula = fDir.filePath(QStringLiteral("mounts"));
        // Four mount lines: proc, the root, the disc folder, and "gone", whose folder is never
        // created so that it acts as a drive that is not ready.
        fLiniesBase = "proc /proc proc rw 0 0\n/dev/fakeroot / ext4 rw 0 0\n/dev/fakedisc " + fDisc.toUtf8() +
                      " ext4 rw 0 0\n/dev/fakegone " + fDir.filePath(QStringLiteral("gone")).toUtf8() +
                      " ext4 rw 0 0\n";
        EscriuFitxer(fTaula, fLiniesBase);
        // Both paths lie inside the temporary directory, which keeps the machine's own drive
        // information and staging folder out of the tests.
        tZ72EntornCDRW cd;
        cd.FitxerInfoCDROM = fDir.filePath(QStringLiteral("no-cdrom"));
        cd.CarpetaGravacio = fDir.filePath(QStringLiteral("staging"));
        SetEntornCDRW(cd);
        fHomeAnterior = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(fDir.filePath(QStringLiteral("home"))));
        // The texts the tests look for: 199 is the caption of the mail node and 1220 the name
        // proposed for a new folder. The accented letter is written as its two UTF-8 bytes; the
        // escape ends at the "n", which is not a hexadecimal digit.
        EscriuFitxer(fDir.filePath(QStringLiteral("lang/ZFLANG01.txt")),
               "199\tCorreo electr\xc3\xb3nico\n1220\tNueva carpeta\n");
        ASSERT_TRUE(Idioma().ObraLlibreria(QStringLiteral("ZF"), false, 1, fDir.filePath(QStringLiteral("lang/"))));
        // Built only after HOME, the CD environment and the texts are in place, so the tree cannot
        // pick up the real ones.
        fArbre = std::make_unique<tZ72TreeCarpetes>();
        fArbre->SetFitxerMuntatges(fTaula);
        fArbre->SetMostraCorreuElectronic(true);
        fArbre->resize(420, 360);
    }
    void TearDown() override
    {
        // The tree goes first, while the texts and the environment it was created under are still
        // there.
        fArbre.reset();
        Idioma().TancaLlibreria();
        Idioma().Programa2B.clear();
        Idioma().NumIdioma = -1;
        qputenv("HOME", fHomeAnterior);
        SetEntornCDRW(tZ72EntornCDRW());
    }

    // Builds the path to open. The fixed part is in capitals although the tree itself writes
    // "DeskTop\Drives\", so opening has to ignore case there. An empty argument gives the drive
    // itself.
    QString cami(const QString& relatiu) const
    {
        return QStringLiteral("DESKTOP\\DRIVES\\") + fDisc + QLatin1Char('/') + relatiu;
    }
    // Needs the roots to exist already: before a path is opened or the tree is shown there is no
    // top-level item to ask for a child.
    QTreeWidgetItem* equip() const { return fArbre->topLevelItem(0)->child(0); }
    // Finds a drive by its file path, not its caption. The root must end in a slash, as in "/" or
    // fDisc + "/", or nothing matches and the result is null.
    QTreeWidgetItem* unitat(const QString& arrel) const
    {
        for (int i = 0; i < equip()->childCount(); ++i) {
            if (fArbre->TreeNodeAPath(equip()->child(i), true) == arrel)
                return equip()->child(i);
        }
        return nullptr;
    }
    // Accepts a null parent and returns null for it, so lookups can be chained and checked once at
    // the end.
    QTreeWidgetItem* fill(QTreeWidgetItem* pare, const QString& caption) const
    {
        for (int i = 0; pare && i < pare->childCount(); ++i) {
            if (pare->child(i)->text(0) == caption)
                return pare->child(i);
        }
        return nullptr;
    }

    QTemporaryDir fDir;
    QString fDisc, fTaula;
    // The base mount lines are kept so that a test can add a drive to the table and later take it
    // away again.
    QByteArray fLiniesBase, fHomeAnterior;
    std::unique_ptr<tZ72TreeCarpetes> fArbre;
};

TEST_F(FolderTree, OpensAStartingPathReadingOnlyTheFoldersOnTheWay)
{
    fArbre->FixaSubdirInicial(cami(QStringLiteral("A/B")));
    QTreeWidgetItem* b = fArbre->currentItem();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(0), QStringLiteral("B"));
    EXPECT_EQ(fArbre->SelectedSubdir(), fDisc + QStringLiteral("/A/B/"));
    EXPECT_EQ(fArbre->TreeNodeAPath(b, false), QStringLiteral("DeskTop\\Drives\\") + fDisc + QStringLiteral("/A/B/"));
    // B is empty on disk, yet it shows the indicator: opening a path stops at its last folder
    // without looking inside.
    EXPECT_EQ(b->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);  // still to be read

    QTreeWidgetItem* disc = unitat(fDisc + QLatin1Char('/'));
    ASSERT_NE(disc, nullptr);
    QTreeWidgetItem* a = fill(disc, QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    // Only the child that lies on the path is present; C exists on disk but has not been listed.
    // The asterisk in the keys below records that state.
    EXPECT_EQ(captions(disc), QStringList{QStringLiteral("A")});
    EXPECT_EQ(captions(a), QStringList{QStringLiteral("B")});
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(fArbre->ClauNode(disc), QStringLiteral("*") + fDisc);
    EXPECT_EQ(fArbre->ClauNode(a), QStringLiteral("*A"));
    EXPECT_EQ(fArbre->ClauNode(unitat(QStringLiteral("/"))), QStringLiteral("/"));  // off the path: unmarked

    // The same opening again changes nothing.
    fArbre->FixaSubdirInicial(cami(QStringLiteral("A/B/")));
    // Comparing the pointer, not the caption, proves the node was kept and not built again.
    EXPECT_EQ(fArbre->currentItem(), b);

    // Closing a partly read folder lists the rest of it and leaves it open.
    a->setExpanded(false);
    EXPECT_TRUE(a->isExpanded());
    // B was in the tree before its siblings, and still ends up after A2 and A3: completing the
    // listing keeps the order and does not add B twice.
    EXPECT_EQ(captions(a), (QStringList{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B")}));
    EXPECT_EQ(fArbre->ClauNode(a), QStringLiteral("A"));
    EXPECT_EQ(fill(a, QStringLiteral("A3"))->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // A2 and A3 come from a listing, which looks one level ahead, so the empty A2 already has no
    // indicator while A3, which holds "deep", has one.
    EXPECT_EQ(fill(a, QStringLiteral("A2"))->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    disc->setExpanded(false);
    EXPECT_TRUE(disc->isExpanded());
    EXPECT_EQ(captions(disc), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));  // hidden folders left out
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(fArbre->currentItem(), b);
    // Now complete, the folder closes as any other.
    a->setExpanded(false);
    EXPECT_FALSE(a->isExpanded());
}

TEST_F(FolderTree, AMissingFolderSelectsTheDeepestOneThereWithoutListingAnyTwice)
{
    fArbre->FixaSubdirInicial(cami(QStringLiteral("A/B/X/Y/")));
    QTreeWidgetItem* b = fArbre->currentItem();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(fArbre->SelectedSubdir(), fDisc + QStringLiteral("/A/B/"));
    EXPECT_EQ(b->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    QTreeWidgetItem* disc = unitat(fDisc + QLatin1Char('/'));
    QTreeWidgetItem* a = fill(disc, QStringLiteral("A"));
    // With X missing, the folders on the way are listed in full, unlike an opening that succeeds,
    // where A would hold only B.
    EXPECT_EQ(captions(disc), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(captions(a), (QStringList{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B")}));
    // Closing and reopening would show duplicates if the folder were read a second time.
    a->setExpanded(false);
    a->setExpanded(true);
    EXPECT_EQ(captions(a), (QStringList{QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B")}));
    for (const QTreeWidgetItem* n : {disc, a, b})
        EXPECT_FALSE(fArbre->ClauNode(n).startsWith(QLatin1Char('*'))) << n->text(0).toStdString();
    b->setExpanded(true);  // an empty folder: nothing to show
    EXPECT_EQ(b->childCount(), 0);
}

TEST_F(FolderTree, APathOffTheDesktopLeavesOnlyTheRoots)
{
    fArbre->FixaSubdirInicial(QStringLiteral("C:\\WINDOWS\\"));
    // The desktop and its single child are still built, but nothing becomes current or selected.
    ASSERT_EQ(fArbre->topLevelItemCount(), 1);
    EXPECT_EQ(fArbre->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(fArbre->currentItem(), nullptr);
    EXPECT_TRUE(fArbre->selectedItems().isEmpty());
    EXPECT_FALSE(fArbre->CarregaInicial);
}

TEST_F(FolderTree, WindowsStylePathsOpenUnderTheInstallRoot)
{
    // Has to outlive the opening below, because the drive-letter path is resolved against this
    // install root.
    testsupport::TempInstallRoot instal;
    QDir().mkpath(instal.file(QStringLiteral("copias/2024")));
    fArbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\C:\\TOVRANE\\copias\\"));
    EXPECT_EQ(fArbre->SelectedSubdir(), QFileInfo(instal.path()).absoluteFilePath() + QStringLiteral("/copias/"));
}

TEST_F(FolderTree, GivesTreeAndFilePathsOfEveryKindOfNode)
{
    fArbre->FixaSubdirInicial(QStringLiteral("desktop\\drives\\"));
    QTreeWidgetItem* escriptori = fArbre->topLevelItem(0);
    ASSERT_EQ(fArbre->currentItem(), equip());
    QTreeWidgetItem* correu = fill(equip(), QStringLiteral("Correo electrónico"));
    ASSERT_NE(correu, nullptr);
    // Follows the HOME set by the fixture. The desktop and the equipment node both give this
    // folder as their file path.
    const QString desktop = fDir.filePath(QStringLiteral("home/Desktop/"));
    // One row per kind of node: the path within the tree, the path on disk, and whether the node
    // counts as desktop or equipment. The mail node has no folder, so its file path is its caption
    // with a backslash, and it counts as one of the fixed nodes.
    struct Cas {
        QTreeWidgetItem* node;
        QString arbre, fitxer;
        bool escriptoriOEquip;
    };
    const Cas casos[] = {
        {escriptori, QStringLiteral("DeskTop\\"), desktop, true},
        {equip(), QStringLiteral("DeskTop\\Drives\\"), desktop, true},
        {unitat(QStringLiteral("/")), QStringLiteral("DeskTop\\Drives\\/"), QStringLiteral("/"), false},
        {unitat(fDisc + QLatin1Char('/')), QStringLiteral("DeskTop\\Drives\\") + fDisc + QLatin1Char('/'),
         fDisc + QLatin1Char('/'), false},
        {correu, QStringLiteral("DeskTop\\Drives\\Correo electrónico\\"), QStringLiteral("Correo electrónico\\"), true},
    };
    for (const Cas& c : casos) {
        ASSERT_NE(c.node, nullptr);
        // SelectedSubdir and the check after it take no node and answer for the current one, so
        // each row must be made current first.
        fArbre->setCurrentItem(c.node);
        EXPECT_EQ(fArbre->TreeNodeAPath(c.node, false), c.arbre);
        EXPECT_EQ(fArbre->SelectedSubdir(), c.fitxer) << c.arbre.toStdString();
        EXPECT_EQ(fArbre->SelectedSubdirEsEscritorioOEquipo(), c.escriptoriOEquip) << c.arbre.toStdString();
    }
    EXPECT_TRUE(fArbre->TreeNodeAPath(nullptr, true).isEmpty());
}

TEST_F(FolderTree, ADriveThatIsNotReadyCannotOpen)
{
    fArbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\"));
    QTreeWidgetItem* gone = nullptr;
    for (int i = 0; i < equip()->childCount(); ++i) {
        // Matches the end of the key, so the drive is found with or without a leading asterisk.
        if (fArbre->ClauNode(equip()->child(i)).endsWith(QStringLiteral("/gone")))
            gone = equip()->child(i);
    }
    ASSERT_NE(gone, nullptr);
    // The indicator is offered until the drive is tried; the failed expansion then closes the node
    // and removes it.
    EXPECT_EQ(gone->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    gone->setExpanded(true);
    EXPECT_FALSE(gone->isExpanded());
    EXPECT_EQ(gone->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(FolderTree, CreatesANamedFolderSharedWithTheGroupOnly)
{
    fArbre->SetMostrarPopUpMenuCarpeta(true);
    fArbre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fArbre.get()));
    // A plain mkdir depends on the mask: asking for 0777 gives 0755 under 022 and 0700 under 077.
    // Expecting 0770 in all three rounds shows that the mode is set whatever the mask.
    for (const mode_t m : {mode_t(0), mode_t(022), mode_t(077)}) {
        AmbUmask umask(m);
        // Writes the mask as three octal digits, so 022 gives "Nueva 022" and each round creates a
        // folder of its own.
        const QString nom = QStringLiteral("Nueva %1").arg(m, 3, 8, QLatin1Char('0'));
        // The folder just created becomes the current one, so without returning to A the next
        // round would create its folder inside it.
        fArbre->FixaSubdirInicial(cami(QStringLiteral("A")));
        fArbre->NovaCarpeta();
        auto* editor = fArbre->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QStringLiteral("Nueva carpeta"));
        // The added spaces must be trimmed: the folder is looked for under the bare name.
        editor->setText(QStringLiteral("  ") + nom + QStringLiteral(" "));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor may go away only once control returns to the event loop, so the test
        // processes events until it does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return fArbre->findChild<QLineEdit*>() == nullptr; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(fDisc + QStringLiteral("/A/") + nom).isDir(); }));
        EXPECT_EQ(fArbre->SelectedSubdir(), fDisc + QStringLiteral("/A/") + nom + QLatin1Char('/'));
        EXPECT_EQ(permisos(fDisc + QStringLiteral("/A/") + nom), 0770u) << "umask " << m;
        EXPECT_EQ(fArbre->currentItem()->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
}

TEST_F(FolderTree, RefusedOrCancelledNamesLeaveNoNodeAndNoFolder)
{
    fArbre->SetMostrarPopUpMenuCarpeta(true);
    fArbre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fArbre.get()));
    const QStringList abans = QDir(fDisc + QStringLiteral("/A")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Covers empty and blank names, the two dot entries, separators, a folder that already exists
    // (B) and a control character: "\t" is a tab here, followed by "here".
    for (const QString& nom : {QString(), QStringLiteral("   "), QStringLiteral(".."), QStringLiteral("."),
                               QStringLiteral("x/y"), QStringLiteral("../fuera"), QStringLiteral("B"),
                               QStringLiteral("tab\there")}) {
        fArbre->FixaSubdirInicial(cami(QStringLiteral("A")));
        QTreeWidgetItem* a = fArbre->currentItem();
        // Expanding reads A in full, so the count starts at its three folders. Otherwise a later
        // listing could change it and hide a node left behind.
        a->setExpanded(true);
        const int fills = a->childCount();
        fArbre->NovaCarpeta();
        // The node is added before the name is known, so three children become four while the
        // editor is open, and must be three again after a refusal.
        EXPECT_EQ(a->childCount(), fills + 1);
        auto* editor = fArbre->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(nom);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return a->childCount() == fills; })) << nom.toStdString();
        EXPECT_EQ(fArbre->currentItem(), a) << nom.toStdString();
    }
    // Escape gives the name up.
    fArbre->FixaSubdirInicial(cami(QStringLiteral("A")));
    QTreeWidgetItem* a = fArbre->currentItem();
    a->setExpanded(true);
    const int fills = a->childCount();
    fArbre->NovaCarpeta();
    auto* editor = fArbre->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Cancelada"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a->childCount() == fills; }));
    // The list was taken before the loop, so this one comparison covers every refused name as well
    // as the cancelled one.
    EXPECT_EQ(QDir(fDisc + QStringLiteral("/A")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), abans);
    // Where "../fuera" would have ended up, one level above A and so outside the comparison just
    // made.
    EXPECT_FALSE(QFileInfo::exists(fDisc + QStringLiteral("/fuera")));

    // Not on the fixed roots, nor without the right to.
    fArbre->setCurrentItem(equip());
    fArbre->NovaCarpeta();
    EXPECT_EQ(fArbre->findChild<QLineEdit*>(), nullptr);
    fArbre->SetMostrarPopUpMenuCarpeta(false);
    fArbre->setCurrentItem(a);
    fArbre->NovaCarpeta();
    EXPECT_EQ(fArbre->findChild<QLineEdit*>(), nullptr);
}

TEST_F(FolderTree, SharedFolderHelpersNeverLeaveAnythingWorldWritable)
{
    for (const mode_t m : {mode_t(0), mode_t(077)}) {
        AmbUmask umask(m);
        // The number is written in decimal, so the mask 077 gives "compartida63"; the failure
        // message prints it the same way.
        const QString c = fDir.filePath(QStringLiteral("compartida%1").arg(m));
        CreaCarpetaAmbPermisos(c);
        EXPECT_EQ(permisos(c), 0770u) << "umask " << m;
    }
    // Only one level, and an existing folder is left as it is.
    CreaCarpetaAmbPermisos(fDir.filePath(QStringLiteral("no/existeix")));
    EXPECT_FALSE(QFileInfo::exists(fDir.filePath(QStringLiteral("no"))));
    const QString existent = fDir.filePath(QStringLiteral("existent"));
    // chmod follows because mkdir is subject to the current umask and chmod is not, which makes
    // 0755 a fixed starting point.
    QDir().mkdir(existent);
    ::chmod(QFile::encodeName(existent).constData(), 0755);
    CreaCarpetaAmbPermisos(existent);
    EXPECT_EQ(permisos(existent), 0755u);

    struct Cas {
        const char* nom;
        bool carpeta;
        mode_t abans, despres;
    };
    // In these rows the group ends with the owner's rights and others lose write: 0600 becomes
    // 0660, and 0666 becomes 0664. Execute is not added to a file that lacks it.
    const Cas casos[] = {
        {"oberta", true, 0777, 0775},
        {"tancada", true, 0700, 0770},
        {"fitxer", false, 0666, 0664},
        {"privat", false, 0600, 0660},
        {"executable", false, 0755, 0775},
    };
    for (const Cas& c : casos) {
        const QString p = fDir.filePath(QLatin1String(c.nom));
        if (c.carpeta)
            QDir().mkdir(p);
        else
            EscriuFitxer(p, "x");
        ::chmod(QFile::encodeName(p).constData(), c.abans);
        DonaPermisosCarpeta(p);
        EXPECT_EQ(permisos(p), c.despres) << c.nom;
    }
    EXPECT_TRUE(NomCarpetaValid(QStringLiteral("Copias 2024")));
    // Two dots are refused only as the whole name, not inside one.
    EXPECT_TRUE(NomCarpetaValid(QStringLiteral("a..b")));
    EXPECT_FALSE(NomCarpetaValid(QStringLiteral("..")));
    EXPECT_FALSE(NomCarpetaValid(QStringLiteral("a/b")));
    // 300 characters exceed the 255 bytes that common Linux file systems allow for a name.
    EXPECT_FALSE(NomCarpetaValid(QString(300, QLatin1Char('x'))));
}

TEST_F(FolderTree, APluggedStickKeepsTheSelection)
{
    fArbre->FixaSubdirInicial(cami(QStringLiteral("A/B")));
    // Counts all children of the equipment node, not just drives, so only the difference means
    // anything.
    const int unitats = equip()->childCount();
    QDir().mkpath(fDir.filePath(QStringLiteral("usb")));
    EscriuFitxer(fTaula, fLiniesBase + "/dev/fakeusb " + fDir.filePath(QStringLiteral("usb")).toUtf8() + " vfat rw 0 0\n");
    // Called directly so that the new table is read at once, without depending on a notification
    // arriving.
    fArbre->USBNotify->Comprova();
    EXPECT_EQ(equip()->childCount(), unitats + 1);
    EXPECT_EQ(fArbre->SelectedSubdir(), fDisc + QStringLiteral("/A/B/"));
    EscriuFitxer(fTaula, fLiniesBase);
    fArbre->USBNotify->Comprova();
    // The folder "usb" is still on disk; losing its line in the table is enough to remove the
    // drive.
    EXPECT_EQ(equip()->childCount(), unitats);
    EXPECT_EQ(fArbre->SelectedSubdir(), fDisc + QStringLiteral("/A/B/"));
}

TEST_F(FolderTree, KeysWalkTheWholeTreeOrderAndLeaveTheField)
{
    QWidget form;
    auto* capa = new QVBoxLayout(&form);
    auto* abans = new QLineEdit(&form);
    // Placed between the two line edits on purpose: the default tab order follows the order in
    // which widgets join the window, giving abans, tree, despres.
    fArbre->setParent(&form);
    auto* despres = new QLineEdit(&form);
    capa->addWidget(abans);
    capa->addWidget(fArbre.get());
    capa->addWidget(despres);
    form.show();
    QApplication::setActiveWindow(&form);
    // Keyboard focus needs an active window, and the hasFocus checks below rely on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    fArbre->FixaSubdirInicial(cami(QString()));
    QTreeWidgetItem* disc = fArbre->currentItem();
    disc->setExpanded(true);
    QTreeWidgetItem* a = fill(disc, QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    // Opening reads the children and closing hides them again, so A2 exists but is not visible.
    // Ordinary Down handling would skip it and go on to C.
    a->setExpanded(true);
    a->setExpanded(false);
    fArbre->setCurrentItem(a);
    fArbre->setFocus();
    QTest::keyClick(fArbre.get(), Qt::Key_Down);  // into the closed folder's children
    EXPECT_EQ(fArbre->currentItem(), fill(a, QStringLiteral("A2")));
    QTest::keyClick(fArbre.get(), Qt::Key_Up);
    EXPECT_EQ(fArbre->currentItem(), a);

    // Return moves to the next field and Backspace to the previous one.
    QTest::keyClick(fArbre.get(), Qt::Key_Return);
    EXPECT_TRUE(despres->hasFocus());
    fArbre->setFocus();
    QTest::keyClick(fArbre.get(), Qt::Key_Backspace);
    EXPECT_TRUE(abans->hasFocus());
    // Takes the tree back from the form, which deletes its children when it goes out of scope;
    // fArbre would otherwise delete the same object again in TearDown.
    fArbre->setParent(nullptr);
}

TEST_F(FolderTree, DrawsItsTwoColourFrameAndHidesScrollBarsWhenDisabled)
{
    fArbre->FixaSubdirInicial(cami(QStringLiteral("A/B")));
    fArbre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fArbre.get()));
    // Renders the widget itself, so the frame can be checked without capturing the screen.
    const QImage imatge = fArbre->grab().toImage();
    imatge.save(QStringLiteral("/tmp/drives-tree.png"));
    EXPECT_TRUE(MarcDosColors(imatge, QColor(0x80, 0x40, 0x00), QColor(0xFF, 0xE4, 0xCA)));

    fArbre->setEnabled(false);
    EXPECT_EQ(fArbre->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Disabling changes only the scroll bars here; the selection has to survive it.
    EXPECT_EQ(fArbre->SelectedSubdir(), fDisc + QStringLiteral("/A/B/"));
    fArbre->setEnabled(true);
    EXPECT_EQ(fArbre->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(FolderTree, FirstShowingBuildsTheRootsWithEveryDriveReadInFull)
{
    fArbre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fArbre.get()));
    ASSERT_EQ(fArbre->topLevelItemCount(), 1);
    QTreeWidgetItem* disc = unitat(fDisc + QLatin1Char('/'));
    ASSERT_NE(disc, nullptr);
    // No path was opened, so the drive starts out marked; the expansion below reads it whole and
    // clears the mark.
    EXPECT_TRUE(fArbre->ClauNode(disc).startsWith(QLatin1Char('*')));
    fArbre->topLevelItem(0)->setExpanded(true);
    equip()->setExpanded(true);
    disc->setExpanded(true);
    EXPECT_EQ(captions(disc), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(fArbre->ClauNode(disc), fDisc);
    // Closes at the first attempt, unlike a drive holding only the folders of an opened path,
    // which would complete its listing and stay open.
    disc->setExpanded(false);
    EXPECT_FALSE(disc->isExpanded());
}

}  // namespace
