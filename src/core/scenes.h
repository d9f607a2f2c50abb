// The per-frame work of every scene, as the frame loop dispatches it.
#pragma once

// Runs the work of the scene `scene`; values outside the known scenes do nothing.
void RunSceneWork(int scene);

void LogoSceneWork();
void TitleSceneWork();
void EreaSelectSceneWork();
void StageSceneWork();
void EreaClearSceneWork();
void EndingSceneWork();
void GameOverSceneWork();
