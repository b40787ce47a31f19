// The extension's settings as the language server reads them: the `tagwright`
// object of initializationOptions and of workspace/didChangeConfiguration
// (keys cms, site, charset, pages, rules, lang). Values that mean "not set"
// are left out, so that .tagwright.json found beside the templates decides.
import * as vscode from 'vscode';

export interface ServerSettings {
  cms?: string;
  site?: string;
  charset?: 'utf-8' | 'gbk' | 'auto';
  pages?: Record<string, string>;
  rules?: Record<string, string>;
  lang?: 'en' | 'zh';
}

export function serverSettings(scope?: vscode.ConfigurationScope): ServerSettings {
  const config = vscode.workspace.getConfiguration('tagwright', scope);
  const settings: ServerSettings = {};
  const cms = config.get<string>('cms', '').trim();
  if (cms) settings.cms = cms;
  const site = config.get<string>('site', '').trim();
  if (site) settings.site = site;
  const charset = config.get<string>('charset', 'auto');
  if (charset === 'utf-8' || charset === 'gbk') settings.charset = charset;
  const pages = config.get<Record<string, string>>('pages', {});
  if (pages && typeof pages === 'object' && Object.keys(pages).length) settings.pages = pages;
  const rules = config.get<Record<string, string>>('rules', {});
  if (rules && typeof rules === 'object' && Object.keys(rules).length) settings.rules = rules;
  const lang = config.get<string>('lang', 'auto');
  if (lang === 'en' || lang === 'zh') settings.lang = lang;
  return settings;
}

// Settings that change what the server checks (the rest are the extension's own).
export const serverKeys = ['cms', 'site', 'charset', 'pages', 'rules', 'lang'].map((k) => `tagwright.${k}`);
