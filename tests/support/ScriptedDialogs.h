#pragma once
#include "TestSupport.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.TextCatalogue.h"

#include <gtest/gtest.h>

namespace testsupport {

// Fixture for checks that ask and inform: loads the screen catalogue, answers questions from a
// script (No once it runs out) and records every box shown.
class ScriptedDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto catalogue = std::make_shared<TextCatalogue>();
        ASSERT_TRUE(catalogue->Load(DataFile(QStringLiteral("data/lang/VQLANG01.txt"))));
        SetTextSource(0, catalogue);
        SetNomPrograma(QStringLiteral("QUORVA"));
        SetQuestionHandler([this](const QuestionRequest& r) {
            questions.append(r);
            return answers.isEmpty() ? int(mrNo) : answers.takeFirst();
        });
        SetInformationHandler([this](const QString& text, const QString& caption) {
            infos.append(text);
            infoCaptions.append(caption);
        });
    }
    void TearDown() override
    {
        SetQuestionHandler(nullptr);
        SetInformationHandler(nullptr);
        SetTextSource(0, nullptr);
    }
    // Starts a new exchange with these answers.
    void reset(const QList<int>& script)
    {
        answers = script;
        questions.clear();
        infos.clear();
        infoCaptions.clear();
    }

    QList<int> answers;
    QList<QuestionRequest> questions;
    QStringList infos;
    QStringList infoCaptions;
};

}  // namespace testsupport
