#pragma once

#include <QString>
#include <memory>

// The progress the star-list reader shows while it loads. The reader sets the range maximum,
// creates the window, sets the prefix, then steps once per line; destroying the object ends
// it. The shell's load progress dialog implements it; start-up installs its factory.
class ILoadProgress {
public:
    virtual ~ILoadProgress() = default;
    virtual void SetMax(int max) = 0;
    virtual void Create() = 0;
    virtual void SetPrefix(const QString& prefix) = 0;
    virtual void StepProgress() = 0;
};

using LoadProgressFactory = std::unique_ptr<ILoadProgress> (*)();

// The progress for one load, made by the installed factory; with none a load shows nothing.
std::unique_ptr<ILoadProgress> MakeLoadProgress();
// Replaces the factory (nullptr for none); returns the previous one.
LoadProgressFactory SetLoadProgressFactory(LoadProgressFactory factory);
