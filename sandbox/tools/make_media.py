#!/usr/bin/env python3
"""Draws the sandbox's demo pictures (nominee portraits and room logos) as SVG and renders them to
PNG with rsvg-convert into sandbox/data/media/. Run it again after changing a picture."""
import os
import subprocess
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'media')
SIZE = 256

BACKS = ['#5B54E8', '#8E5FD8', '#FF6584', '#20B486', '#F59E0B', '#0EA5E9', '#EF4444', '#14B8A6']
SKINS = ['#8D5524', '#6B3E1F', '#A0672F', '#5A3416', '#C68642', '#7B4A26']
HAIRS = ['#1A1A1A', '#2B1B10', '#3B2A20', '#111111']
CLOTHES = ['#FFFFFF', '#1A1A2E', '#F4D35E', '#3D5A80', '#E07A5F', '#81B29A', '#F2CC8F', '#9D4EDD']


def portrait(i):
    back = BACKS[i % len(BACKS)]
    skin = SKINS[(i * 5) % len(SKINS)]
    hair = HAIRS[i % len(HAIRS)]
    cloth = CLOTHES[(i * 3) % len(CLOTHES)]
    style = i % 4
    hair_svg = {
        0: f'<path d="M82 112 Q84 58 128 56 Q172 58 174 112 Q160 86 128 84 Q96 86 82 112Z" fill="{hair}"/>',
        1: f'<path d="M76 150 Q70 60 128 54 Q186 60 180 150 Q176 110 168 96 Q128 78 88 96 Q80 110 76 150Z" fill="{hair}"/>',
        2: f'<circle cx="128" cy="50" r="22" fill="{hair}"/><path d="M84 108 Q86 62 128 60 Q170 62 172 108 Q150 84 128 84 Q106 84 84 108Z" fill="{hair}"/>',
        3: f'<path d="M74 128 Q72 52 128 48 Q184 52 182 128 L176 150 Q170 92 128 86 Q86 92 80 150Z" fill="{CLOTHES[(i + 2) % len(CLOTHES)]}"/>',
    }[style]
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 256 256">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{back}"/>
<stop offset="1" stop-color="#FFFFFF" stop-opacity="0.35"/></linearGradient></defs>
<rect width="256" height="256" fill="{back}"/><rect width="256" height="256" fill="url(#g)"/>
<path d="M36 256 Q40 196 96 184 L160 184 Q216 196 220 256Z" fill="{cloth}"/>
<rect x="112" y="150" width="32" height="40" rx="10" fill="{skin}"/>
<ellipse cx="128" cy="118" rx="44" ry="52" fill="{skin}"/>
{hair_svg}
<ellipse cx="111" cy="118" rx="5" ry="6" fill="#1A1A1A"/><ellipse cx="145" cy="118" rx="5" ry="6" fill="#1A1A1A"/>
<path d="M112 144 Q128 156 144 144" stroke="#3A1A0A" stroke-width="4" fill="none" stroke-linecap="round"/>
</svg>'''


def logo(symbol, colour_a, colour_b):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 256 256">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{colour_a}"/>
<stop offset="1" stop-color="{colour_b}"/></linearGradient></defs>
<rect width="256" height="256" rx="56" fill="url(#g)"/>
<g fill="#FFFFFF" stroke="#FFFFFF">{symbol}</g></svg>'''


LOGOS = {
    'logo-music': ('<path d="M104 70 L184 54 L184 164" stroke-width="14" fill="none"/><path d="M104 70 L104 182" stroke-width="14"/>'
                   '<ellipse cx="86" cy="184" rx="26" ry="20" stroke="none"/><ellipse cx="166" cy="166" rx="26" ry="20" stroke="none"/>',
                   '#5B54E8', '#FF6584'),
    'logo-crown': ('<path d="M52 176 L64 86 L104 130 L128 70 L152 130 L192 86 L204 176Z" stroke="none"/>'
                   '<rect x="52" y="186" width="152" height="18" rx="6" stroke="none"/>', '#8E5FD8', '#F59E0B'),
    'logo-star': ('<path d="M128 44 L152 104 L216 106 L166 146 L184 210 L128 172 L72 210 L90 146 L40 106 L104 104Z" stroke="none"/>',
                  '#F59E0B', '#EF4444'),
    'logo-ball': ('<circle cx="128" cy="128" r="76" fill="none" stroke-width="14"/>'
                  '<path d="M128 100 L154 120 L144 152 L112 152 L102 120Z" stroke="none"/>', '#20B486', '#0EA5E9'),
    'logo-book': ('<path d="M50 76 Q90 64 124 84 L124 194 Q90 174 50 186Z" stroke="none"/>'
                  '<path d="M206 76 Q166 64 132 84 L132 194 Q166 174 206 186Z" stroke="none"/>', '#0EA5E9', '#5B54E8'),
    'logo-leaf': ('<path d="M64 192 Q60 80 196 60 Q196 180 88 184" stroke="none"/>'
                  '<path d="M64 196 Q110 130 160 100" stroke="#20B486" stroke-width="8" fill="none"/>', '#20B486', '#84CC16'),
    'logo-saccos': ('<circle cx="100" cy="150" r="44" stroke="none"/><circle cx="160" cy="110" r="44" fill="none" stroke-width="12"/>'
                    '<text x="100" y="166" font-size="46" font-family="sans-serif" font-weight="bold" text-anchor="middle" '
                    'fill="#5B54E8" stroke="none">S</text>', '#14B8A6', '#5B54E8'),
}


def render(name, svg):
    path = os.path.join(OUT, name + '.png')
    subprocess.run(['rsvg-convert', '-w', str(SIZE), '-h', str(SIZE), '-o', path], input=svg.encode(), check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    for i in range(16):
        render(f'person-{i + 1:02d}', portrait(i))
    for name, (symbol, a, b) in LOGOS.items():
        render(name, logo(symbol, a, b))
    return 0


if __name__ == '__main__':
    sys.exit(main())
