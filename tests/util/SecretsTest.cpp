/*
 * Checks how user passwords are stored and matched, and how other secrets are encrypted and read
 * back. Stored passwords are PBKDF2 texts, some marked as initial, or older TransformaClau texts;
 * secrets are AES-GCM texts, unbound or bound to an owner, or the same older transform. Parameters
 * travel inside the stored text, separated by "$", so the tests can split and alter them. The key
 * file path is shared by the whole process, so tests that create an install root reset it with
 * SetFitxerClauInstallacio before they begin and again when they end.
 */
#include "TestSupport.h"
#include "Z72.Util.Clau.h"
#include "Z72.Util.Secrets.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(Secrets, PasswordHashRoundTripsAndIsSalted)
{
    const QString pw = QStringLiteral("Señor 1234 ñ€");
    const QString h1 = HashClauUsuari(pw);
    const QString h2 = HashClauUsuari(pw);
    EXPECT_TRUE(h1.startsWith("$pbkdf2-sha256$" + QString::number(kIteracionsHashClau) + "$"));
    // Each call draws a new salt, so two hashes of one password differ and can be compared only
    // through VerificaClauUsuari.
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains(pw));
    EXPECT_TRUE(EsHashClauUsuari(h1));
    EXPECT_TRUE(VerificaClauUsuari(pw, h1));
    EXPECT_TRUE(VerificaClauUsuari(pw, h2));
    EXPECT_TRUE(VerificaClauUsuari(pw, h1 + "      ")); // read back from a CHAR column
    // Trailing blanks are dropped from the stored text but not from the typed password, where a
    // blank is significant.
    EXPECT_FALSE(VerificaClauUsuari(pw + " ", h1));
    EXPECT_FALSE(VerificaClauUsuari(QString(), h1));
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("señor 1234 ñ€"), h1));
    // An empty password hashes like any other and matches only itself.
    const QString hEmpty = HashClauUsuari(QString());
    EXPECT_TRUE(VerificaClauUsuari(QString(), hEmpty));
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("x"), hEmpty));
}

TEST(Secrets, HashesOfFewerIterationsStillMatchAndAskToBeWrittenAgain)
{
    EXPECT_GE(kIteracionsHashClau, 600000);
    // The count is written into the hash, and checking uses that count, not the current constant.
    // Raising the constant therefore does not lock out existing users.
    const QString antic = HashClauUsuari(QStringLiteral("clave"), 210000);
    EXPECT_TRUE(antic.startsWith("$pbkdf2-sha256$210000$"));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("clave"), antic));
    // A new hash is wanted for fewer iterations, for the old transform and for an empty value;
    // padding does not change the answer.
    const struct {
        QString desada;
        bool rehash;
    } casos[] = {
        {antic, true},
        {antic + "   ", true},
        {HashClauUsuari(QStringLiteral("clave")), false},
        {TransformaClau(QStringLiteral("clave")), true},
        {QString(), true},
        {QStringLiteral("$pbkdf2-sha256$x$$"), false},  // damaged: it never matches anyway
    };
    for (const auto& cas : casos)
        EXPECT_EQ(ClauNecessitaRehash(cas.desada), cas.rehash) << cas.desada.toStdString();
}

TEST(Secrets, AnInitialPasswordIsMarkedInsideItsHashAndMatchesLikeAnyOther)
{
    const QString inicial = HashClauInicialUsuari(QStringLiteral("Inicial#1"));
    // The mark does not hide the iteration count: an initial password hashed with fewer iterations
    // still asks to be written again.
    const QString antic = HashClauInicialUsuari(QStringLiteral("Inicial#1"), 210000);
    EXPECT_TRUE(inicial.endsWith("$i"));
    EXPECT_LE(inicial.size(), 100);  // the width of the password column
    const struct {
        QString desada;
        bool esHash, esInicial, rehash;
    } casos[] = {
        {inicial, true, true, false},
        {inicial + "    ", true, true, false},  // read back from a CHAR column
        {antic, true, true, true},
        {HashClauUsuari(QStringLiteral("Inicial#1")), true, false, false},
        {TransformaClau(QStringLiteral("Inicial#1")), false, false, true},
        {QString(), false, false, true},
    };
    for (const auto& cas : casos) {
        SCOPED_TRACE(cas.desada.toStdString());
        EXPECT_EQ(EsHashClauUsuari(cas.desada), cas.esHash);
        EXPECT_EQ(EsClauInicial(cas.desada), cas.esInicial);
        EXPECT_EQ(ClauNecessitaRehash(cas.desada), cas.rehash);
        // The empty stored value does not hold this password, so matching is tried just on the
        // other rows.
        if (!cas.desada.isEmpty()) {
            EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("Inicial#1"), cas.desada));
            EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("inicial#1"), cas.desada));
        }
    }
    // Only the exact mark is read as one.
    const QString base = inicial.chopped(2);
    for (const QString& altre : {base + "$x", base + "$i$i", base + "$"}) {
        EXPECT_FALSE(EsClauInicial(altre)) << altre.toStdString();
        EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("Inicial#1"), altre)) << altre.toStdString();
    }
}

TEST(Secrets, DamagedOrTamperedHashesNeverMatch)
{
    const QString h = HashClauUsuari(QStringLiteral("abc"));
    const QStringList parts = h.split('$'); // "", "pbkdf2-sha256", iter, salt, hash
    // Fatal, as the parts are indexed below.
    ASSERT_EQ(parts.size(), 5);
    QString flipped = parts[4];
    // Picks a letter that surely differs from the present one: "A" becomes "B" and anything else
    // becomes "A".
    flipped[2] = flipped[2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    // Missing fields, iteration counts of zero or far too large, a changed or shortened hash and
    // an unreadable salt must all fail. In the last case just the count is one higher, which gives
    // a different derived key.
    const QString cases[] = {
        "$pbkdf2-sha256$",
        "$pbkdf2-sha256$1$$",
        "$pbkdf2-sha256$0$" + parts[3] + "$" + parts[4],
        "$pbkdf2-sha256$999999999$" + parts[3] + "$" + parts[4],
        "$pbkdf2-sha256$" + parts[2] + "$" + parts[3] + "$" + flipped,
        "$pbkdf2-sha256$" + parts[2] + "$" + parts[3] + "$" + parts[4].left(10),
        "$pbkdf2-sha256$" + parts[2] + "$!!$" + parts[4],
        "$pbkdf2-sha256$" + QString::number(parts[2].toInt() + 1) + "$" + parts[3] + "$" + parts[4],
    };
    for (const QString& c : cases)
        EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("abc"), c)) << c.toStdString();
}

TEST(Secrets, OldTransformedValuesStillMatchUntilReHashed)
{
    // Old values lack the PBKDF2 form, so they are recognised by not being a hash and are compared
    // through the transform.
    const QString old = TransformaClau(QStringLiteral("clave7"));
    EXPECT_FALSE(EsHashClauUsuari(old));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("clave7"), old));
    EXPECT_TRUE(VerificaClauUsuari(QStringLiteral("clave7"), old + "   ")); // CHAR padding
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("clave8"), old));
    EXPECT_FALSE(VerificaClauUsuari(old, old)); // the stored text itself is not the password
    // An empty stored value accepts only the empty password.
    EXPECT_TRUE(VerificaClauUsuari(QString(), QString()));
    EXPECT_FALSE(VerificaClauUsuari(QStringLiteral("a"), QString()));
}

TEST(Secrets, AStoredPasswordFoundNotEmptyIsRememberedAndOnlyEverMakesTheProgramAsk)
{
    testsupport::TempInstallRoot root;
    SetFitxerClauInstallacio(QString());
    const QString fitxer = root.file(QStringLiteral("private/quorva.noempty"));
    // Repeats the format of a line in the list: the SHA-256 of the trimmed stored text, in hex.
    // Trimming makes a padded value and its bare form share one line.
    auto resum = [](const QString& desada) {
        return QCryptographicHash::hash(desada.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex();
    };
    // A missing file gives an empty list. The newline after the last entry leaves an empty
    // element, which the callers remove before comparing.
    auto linies = [&fitxer] {
        QFile f(fitxer);
        return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
    };
    // Low iteration counts keep this test quick, since it checks many hashes.
    const QString buida = HashClauUsuari(QString(), 1000);
    const QString plena = HashClauUsuari(QStringLiteral("secreto12"), 1000);
    const QString danyada = QStringLiteral("$pbkdf2-sha256$x$$");
    // The same answer as the full check, the first time and from the list after it.
    const struct {
        QString desada;
        bool buida;
    } casos[] = {
        {QString(), true},
        {buida, true},
        {plena, false},
        {plena + QStringLiteral("    "), false},  // read back from a CHAR column
        {TransformaClau(QStringLiteral("clave")), false},
        {danyada, false},
    };
    // In the first round the answers are worked out and the misses remembered; in the second the
    // list already exists. Both must agree with the full check for an empty password.
    for (int vegada = 0; vegada < 2; ++vegada)
        for (const auto& cas : casos) {
            EXPECT_EQ(VerificaClauBuidaUsuari(cas.desada), cas.buida) << cas.desada.toStdString() << " " << vegada;
            EXPECT_EQ(VerificaClauUsuari(QString(), cas.desada), cas.buida) << cas.desada.toStdString();
        }
    // Only the hashes that did not match are remembered, each once, in a file of the owner's alone.
    QList<QByteArray> desats = linies();
    desats.removeAll(QByteArray());
    // The padded copy of the hash adds no second line. The old transformed value and the two
    // values that accept an empty password are absent.
    EXPECT_EQ(desats, (QList<QByteArray>{resum(plena), resum(danyada)}));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fitxer).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A remembered value is answered from the list: a forged line for the empty password's hash
    // makes the program ask for the password, and never lets anyone in.
    {
        QFile f(fitxer);
        // Opening with WriteOnly truncates the file, so the list now holds this one line.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(resum(buida) + '\n');
    }
    EXPECT_FALSE(VerificaClauBuidaUsuari(buida));
    // The full check does not consult the list, so an empty password still matches here.
    EXPECT_TRUE(VerificaClauUsuari(QString(), buida));

    // The list keeps the newest values.
    QStringList noves;
    // With the line written above, 41 values pass through the list and 32 stay: those numbered 8
    // to 39, so the first is gone and the last stands at the end.
    for (int i = 0; i < 40; ++i) {
        noves << HashClauUsuari(QStringLiteral("clave%1").arg(i), 1);
        EXPECT_FALSE(VerificaClauBuidaUsuari(noves.last()));
    }
    desats = linies();
    desats.removeAll(QByteArray());
    EXPECT_EQ(desats.size(), 32);
    EXPECT_EQ(desats.last(), resum(noves.last()));
    EXPECT_FALSE(desats.contains(resum(noves.first())));
    SetFitxerClauInstallacio(QString());
}

TEST(Secrets, EncryptedSecretsRoundTripWithAPrivateKeyFile)
{
    testsupport::TempInstallRoot root;
    SetFitxerClauInstallacio(QString());
    const QString plain = QStringLiteral("smtp-pässword");
    const QString x1 = XifraSecret(plain);
    const QString x2 = XifraSecret(plain);
    ASSERT_TRUE(EsSecretXifrat(x1));
    EXPECT_NE(x1, x2); // fresh nonce each time
    EXPECT_FALSE(x1.contains(plain));
    EXPECT_EQ(DesxifraSecret(x1), plain);
    EXPECT_EQ(DesxifraSecret(x2), plain);
    // Trailing blanks are trimmed before decoding.
    EXPECT_EQ(DesxifraSecret(x2 + "   "), plain); // read back from a CHAR column
    // An empty secret is stored as empty, not as an encrypted text, and reads back the same way.
    EXPECT_EQ(XifraSecret(QString()), QString());
    EXPECT_EQ(DesxifraSecret(QString()), QString());

    const QString key = FitxerClauInstallacio();
    // After the reset, the key file lies under the current install root. It exists by now because
    // encrypting above created it.
    EXPECT_TRUE(key.startsWith(root.path()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // 32 bytes make a 256-bit key. The file is readable and writable by its owner alone, and its
    // directory is closed to others as well.
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(key).absolutePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    SetFitxerClauInstallacio(QString());
}

TEST(Secrets, TamperedOrForeignSecretsAnswerEmpty)
{
    testsupport::TempInstallRoot root;
    SetFitxerClauInstallacio(QString());
    const QString x = XifraSecret(QStringLiteral("secret"));
    ASSERT_TRUE(EsSecretXifrat(x));
    const QStringList parts = x.split('$'); // "", "aesgcm1", nonce, data
    ASSERT_EQ(parts.size(), 4);
    QByteArray data = QByteArray::fromBase64(parts[3].toLatin1());
    // Changes one bit of the first encrypted byte; the copy below changes one in the last byte,
    // which belongs to the authentication tag. Either makes decryption fail as a whole, without
    // partial text.
    data[0] = char(data[0] ^ 1);
    QByteArray tag = QByteArray::fromBase64(parts[3].toLatin1());
    tag[tag.size() - 1] = char(tag[tag.size() - 1] ^ 1);
    // Besides the two altered copies, these cover data too short to hold a tag (8 Base64
    // characters are 6 bytes), missing or empty fields and text that is not Base64.
    const QString cases[] = {
        "$aesgcm1$" + parts[2] + "$" + QString::fromLatin1(data.toBase64()),
        "$aesgcm1$" + parts[2] + "$" + QString::fromLatin1(tag.toBase64()),
        "$aesgcm1$" + parts[2] + "$" + parts[3].left(8),
        "$aesgcm1$" + parts[2],
        "$aesgcm1$$",
        "$aesgcm1$%%$%%",
    };
    for (const QString& c : cases)
        EXPECT_EQ(DesxifraSecret(c), QString()) << c.toStdString();

    // Another installation's key cannot read it.
    {
        testsupport::TempInstallRoot other;
        // Resets the path again so that the key comes from the inner root. When the block ends,
        // that root is gone and the outer one is current.
        SetFitxerClauInstallacio(QString());
        ASSERT_TRUE(EsSecretXifrat(XifraSecret(QStringLiteral("other")))); // makes its own key
        EXPECT_EQ(DesxifraSecret(x), QString());
    }
    // An unreadable key file gives empty, never a crash.
    SetFitxerClauInstallacio(root.path() + "/nowhere/none.key");
    EXPECT_EQ(DesxifraSecret(x), QString());
    // Back with the first root's key the same text reads again, so the failures above changed
    // neither the key file nor the secret.
    SetFitxerClauInstallacio(QString());
    EXPECT_EQ(DesxifraSecret(x), QStringLiteral("secret"));
}

TEST(Secrets, OldTransformedSecretsAreReadThroughTheTransform)
{
    // The old transform is reversible without a key file, so no install root is needed here.
    EXPECT_EQ(DesxifraSecret(TransformaClau(QStringLiteral("mail99"))), QStringLiteral("mail99"));
}

// A secret bound to its owner and place reads back only there; values of the older forms are
// still read, and say so, so that the caller writes them bound.
TEST(Secrets, BoundSecretsReadOnlyWithTheirOwnerAndOldFormsAskToBeRewritten)
{
    testsupport::TempInstallRoot root;
    SetFitxerClauInstallacio(QString());
    // Blanks around the user are trimmed and the column name is upper-cased, so a padded CHAR
    // value and a lower-case name bind to the same place.
    const QString ana = DadesAssociadesSecretUsuari(QStringLiteral("ANA  "), QStringLiteral("u_smtp_c"));
    EXPECT_EQ(ana, QStringLiteral("USUARIOS.U_SMTP_C:ANA"));
    const QString lligat = XifraSecret(QStringLiteral("clau"), ana);
    ASSERT_TRUE(EsSecretXifrat(lligat));
    EXPECT_TRUE(lligat.startsWith(QStringLiteral("$aesgcm2$")));

    // The flag is set only when an older form is read with an owner given. A bound secret read
    // with the wrong owner, or with none, answers empty and leaves the flag false, so a caller
    // does not overwrite it.
    const struct {
        const char* cas;
        QString desat;
        QString associades;
        QString llegit;
        bool antic;
    } casos[] = {
        {"bound, its owner", lligat, ana, QStringLiteral("clau"), false},
        {"bound, with blanks of a CHAR column", lligat + "  ", ana, QStringLiteral("clau"), false},
        {"bound, another user", lligat, DadesAssociadesSecretUsuari("BEA", "U_SMTP_C"), QString(), false},
        {"bound, another column", lligat, DadesAssociadesSecretUsuari("ANA", "U_POP3_C"), QString(), false},
        {"bound, read unbound", lligat, QString(), QString(), false},
        {"unbound form, read bound", XifraSecret(QStringLiteral("vella")), ana, QStringLiteral("vella"), true},
        {"unbound form, read unbound", XifraSecret(QStringLiteral("vella")), QString(), QStringLiteral("vella"), false},
        {"old transform, read bound", TransformaClau(QStringLiteral("antiga")), ana, QStringLiteral("antiga"), true},
        {"empty", QString(), ana, QString(), false},
    };
    for (const auto& c : casos) {
        // Starts as the opposite of the expected value, so the check fails if DesxifraSecret does
        // not write the flag.
        bool antic = !c.antic;
        EXPECT_EQ(DesxifraSecret(c.desat, c.associades, &antic), c.llegit) << c.cas;
        EXPECT_EQ(antic, c.antic) << c.cas;
    }
    // Moving the tag's associated data is no way around it: a tampered value stays unreadable.
    QString altre = lligat;
    // Relabels the bound text as the unbound form. The owner was part of what the tag
    // authenticates, so it can be read neither with the owner nor without.
    altre.replace(QStringLiteral("$aesgcm2$"), QStringLiteral("$aesgcm1$"));
    EXPECT_EQ(DesxifraSecret(altre, ana), QString());
    EXPECT_EQ(DesxifraSecret(altre), QString());
    SetFitxerClauInstallacio(QString());
}
