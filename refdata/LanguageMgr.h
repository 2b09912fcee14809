#pragma once
// Chooses and holds the current language of the texts.
// Created through Instance() and initialised by the start-up sequence; the localisation work fills
// this in (current language from "CurLanguage" or the system language).
#include "framework/Singleton.h"

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    void Init();
};
